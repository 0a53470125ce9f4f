// The console table of Google Benchmark, followed by a summary that sets each
// measured figure against its target. Colours only on a terminal.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/convert/BenchBitmaps.h"

namespace korvanix::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit SummaryReporter(std::vector<BenchBitmap> bitmaps);
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Result {
        double seconds = 0;      // CPU time per iteration
        double wallSeconds = 0;  // wall time per iteration
        std::map<std::string, double> counters;
    };
    const Result* Find(const std::string& name) const;
    double Milliseconds(const std::string& name) const;  // CPU time per iteration; -1 when not run
    double Counter(const std::string& name, const std::string& counter) const;  // -1 when not measured
    void PrintSummary() const;

    std::vector<BenchBitmap> bitmaps_;
    std::map<std::string, Result> results_;
};

}  // namespace korvanix::bench
