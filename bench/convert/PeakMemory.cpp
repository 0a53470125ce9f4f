/*
 * Finds how far one operation raises resident memory by running this same executable again and
 * reading one line of figures from its output. The parent half builds the command and parses the
 * line. The child half spots the flag in argv, notes its memory, runs the operation and prints.
 * Both halves share the flag, the argument order and the line format, so a change to one needs the
 * same change in the other.
 */
#include "bench/convert/PeakMemory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "bench/convert/PlainRead.h"
#include "bench/convert/WindowLoad.h"
#include "convert/icon/IconConversion.h"
#include "convert/icon/IconFile.h"
#include "convert/icon/SampledConversion.h"
#include "convert/image/Bitmap.h"
#include "convert/sampling/SampledPicture.h"

namespace korvanix::bench {
namespace {

constexpr const char* kChildFlag = "--peak-memory";

// The second field of statm is the resident size in pages: 2560 pages of 4096 bytes give 10 MiB.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long long total = 0, resident = 0;
    statm >> total >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A high-water mark for the process, which does not fall when memory is freed, so it can be read
// after the operation has released its buffers.
double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

// Runs the operation and returns the size of what it made, so none of it is
// optimised away.
std::size_t RunOperation(const std::string& operation, const std::filesystem::path& file) {
    if (operation == "read")
        return ReadWholeFile(file).size;
    if (operation == "sampled")
        return EncodeIconFile(CreateIconFromBitmapFile(file.string(), 64, 64)).size();
    if (operation == "window") {
        const SampledPicture picture = ReadWindowPicture(file);
        return static_cast<std::size_t>(picture.DrawnWidth()) * static_cast<std::size_t>(picture.DrawnHeight());
    }
    // The last two operations share this load; an unknown name also reaches it and is rejected
    // only after the file has been read.
    TBitmap source;
    source.LoadFromFile(file.string());
    if (operation == "load")
        return static_cast<std::size_t>(source.Width()) * static_cast<std::size_t>(source.Height());
    if (operation == "convert")
        return EncodeIconFile(CreateIconFromBitmap(source, 64, 64)).size();
    throw std::invalid_argument("unknown operation " + operation);
}

std::filesystem::path ThisProgram() {
    std::array<char, 4096> path{};
    // readlink does not add a terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        throw std::runtime_error("cannot find this program");
    return std::string(path.data(), static_cast<std::size_t>(length));
}

std::string Quoted(const std::string& text) {
    std::string quoted(1, '\'');
    quoted.append(text).push_back('\'');
    return quoted;
}

}  // namespace

PeakMemory MeasurePeakMemory(const std::string& operation, const std::filesystem::path& file) {
    const std::string command =
        Quoted(ThisProgram().string()) + " " + kChildFlag + " " + operation + " " + Quoted(file.string());
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr)
        throw std::runtime_error("cannot start " + command);
    std::array<char, 256> line{};
    // The line is read before pclose, which closes the pipe and waits for the child; closing first
    // would lose the figures.
    const bool got = std::fgets(line.data(), line.size(), child) != nullptr;
    const int status = pclose(child);
    PeakMemory peak;
    double highest = 0;
    // Only the first two numbers are parsed. With "12.000 60.500 99" the baseline is 12 and the
    // growth 48.5 MiB; the third number is there to keep the result in use.
    if (!got || status != 0 || std::sscanf(line.data(), "%lf %lf", &peak.baselineMiB, &highest) != 2)
        throw std::runtime_error("peak-memory measurement failed: " + command + " printed " + line.data());
    peak.growthMiB = highest - peak.baselineMiB;
    return peak;
}

bool RunPeakMemoryChild(int argc, char** argv, int* status) {
    if (argc != 4 || std::strcmp(argv[1], kChildFlag) != 0)
        return false;
    try {
        // Taken before the operation so that the program's own start-up memory is left out of the
        // growth.
        const double before = ResidentMiB();
        const std::size_t made = RunOperation(argv[2], argv[3]);
        std::printf("%.3f %.3f %zu\n", before, PeakResidentMiB(), made);
        *status = 0;
    } catch (const std::exception& failure) {
        // Errors go to stderr, so the parent finds no line on the pipe and a non-zero status.
        std::fprintf(stderr, "%s\n", failure.what());
        *status = 1;
    }
    return true;
}

}  // namespace korvanix::bench
