#include "app/cli/ConversionPlan.h"

#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "app/cli/FileIdentity.h"
#include "app/cli/NameQuoting.h"
#include "failure/Messages.h"
#include "fileio/AbsolutePath.h"
#include "fileio/FileFailures.h"
#include "fileio/FolderEntries.h"
#include "fileio/SameFile.h"

namespace korvanix::cli {

namespace {

bool IntoFolder(const std::vector<std::string>& bitmaps, const std::string& output) {
    return !output.empty() && (IsFolderPath(output) || CountDistinctFiles(bitmaps) > 1);
}

// The bitmap's path with its name's extension, if any, replaced by ".ico".
// As the standard library's paths have it, the extension begins at the
// name's last dot, unless that dot begins the name or the name is "." or
// ".." (or any name of two characters that begins with a dot).
std::string WithIconExtension(const std::string& bitmap) {
    const std::size_t slash = bitmap.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string_view name = std::string_view(bitmap).substr(nameStart);
    std::size_t end = bitmap.size();
    if (!(name.size() <= 2 && name.starts_with('.'))) {
        const std::size_t dot = name.rfind('.');
        if (dot != 0 && dot != std::string_view::npos)
            end = nameStart + dot;
    }
    return bitmap.substr(0, end) + ".ico";
}

std::string IconPath(const std::string& bitmap, const std::string& output, bool intoFolder) {
    const std::string icon = WithIconExtension(bitmap);
    if (intoFolder) {
        const std::string name = icon.substr(icon.rfind('/') + 1);
        return output.back() == '/' ? output + name : output + "/" + name;
    }
    return output.empty() ? icon : output;
}

}  // namespace

std::vector<Conversion> PlanConversions(const std::vector<std::string>& bitmaps, const std::string& output) {
    const bool intoFolder = IntoFolder(bitmaps, output);
    std::vector<std::optional<FileIdentity>> inputs;
    std::unordered_map<FileIdentity, std::size_t, FileIdentityHash> firstInput;  // file -> first bitmap that is it
    std::multimap<FileLook, std::size_t> byLook;                                 // size and times -> bitmaps
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        inputs.push_back(IdentityOf(bitmaps[i]));
        if (inputs.back() && firstInput.emplace(*inputs.back(), i).second)
            byLook.emplace(inputs.back()->look, i);
    }
    // The bitmap that the icon file is, by its identity or through another
    // view of its folder.
    const auto bitmapThatIs = [&](const std::string& icon, const FileIdentity& file) -> std::optional<std::size_t> {
        if (const auto same = firstInput.find(file); same != firstInput.end())
            return same->second;
        const auto [first, last] = byLook.equal_range(file.look);
        for (auto candidate = first; candidate != last; ++candidate)
            if (SeenAsOneFile(icon, bitmaps[candidate->second]))
                return candidate->second;
        return std::nullopt;
    };

    std::vector<Conversion> conversions;
    std::map<std::string, std::size_t> firstWriter;  // icon file, spelled alike -> bitmap
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const std::string icon = IconPath(bitmaps[i], output, intoFolder);
        const auto [earlier, isNew] = firstWriter.emplace(AbsolutePath(icon), i);
        if (!isNew && inputs[i] && inputs[earlier->second] == inputs[i])
            continue;
        std::string refusal;
        const std::optional<FileIdentity> iconFile = IdentityOf(icon);
        if (const auto input = iconFile ? bitmapThatIs(icon, *iconFile) : std::nullopt)
            refusal = IconWouldReplaceBitmapMessage(QuotedName(icon), ShownName(bitmaps[*input]));
        if (refusal.empty() && !isNew)
            refusal = IconAlsoOutputOfMessage(QuotedName(icon), ShownName(bitmaps[earlier->second]));
        conversions.push_back({bitmaps[i], icon, refusal});
    }
    return conversions;
}

}  // namespace korvanix::cli
