#include "BatchConversion.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <thread>

#include "Bitmap.h"
#include "Errors.h"
#include "IconConversion.h"
#include "IconFile.h"

namespace korvanix::cli {

namespace {

std::mutex reportLock;

void ReportFailure(const std::string& bitmap, const std::string& message, const std::string& reason = {})
{
    std::string line = "korvanix-convert: " + bitmap + ": " + WithFullStop(message) + "\n";
    if (!reason.empty())
        line += "  reason: " + reason + "\n";
    std::lock_guard<std::mutex> lock(reportLock);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

bool ConvertOne(const Conversion& conversion, int size, bool verbose)
{
    if (!conversion.refusal.empty()) {
        ReportFailure(conversion.bitmap, conversion.refusal);
        return false;
    }
    try {
        TBitmap source;
        source.LoadFromFile(conversion.bitmap);
        const TIcon icon = CreateIconFromBitmap(source, size, size);
        SaveIconFile(icon, conversion.icon);
        return true;
    } catch (const Exception& failure) {
        ReportFailure(conversion.bitmap, failure.Message(), verbose ? failure.Reason() : std::string());
    } catch (const std::bad_alloc&) {
        ReportFailure(conversion.bitmap, messages::kOutOfMemory, verbose ? "memory ran out" : "");
    }
    return false;
}

// The same file, however it is spelled: absolute and without "." or "..".
std::string ComparablePath(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal().string();
}

}  // namespace

std::vector<Conversion> PlanConversions(const std::vector<std::string>& bitmaps, const std::string& output)
{
    std::vector<Conversion> conversions;
    std::map<std::string, std::string> firstWriter;  // icon file -> bitmap
    for (const std::string& bitmap : bitmaps) {
        std::filesystem::path icon(bitmap);
        icon.replace_extension(".ico");
        if (!output.empty())
            icon = bitmaps.size() == 1 ? std::filesystem::path(output)
                                       : std::filesystem::path(output) / icon.filename();
        std::string refusal;
        const auto [earlier, isNew] = firstWriter.emplace(ComparablePath(icon), bitmap);
        if (!isNew)
            refusal = "Icon file \"" + icon.string() + "\" is also the output of " + earlier->second;
        conversions.push_back({bitmap, icon.string(), refusal});
    }
    return conversions;
}

std::size_t ConvertAll(const std::vector<Conversion>& conversions, int size, unsigned jobs, bool verbose)
{
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> failures{0};
    auto work = [&] {
        for (std::size_t i = next++; i < conversions.size(); i = next++)
            if (!ConvertOne(conversions[i], size, verbose))
                ++failures;
    };
    const std::size_t threads = std::min<std::size_t>(std::max(jobs, 1u), conversions.size());
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < threads; ++i)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();
    return failures;
}

}  // namespace korvanix::cli
