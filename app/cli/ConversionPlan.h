// Which icon file each bitmap of a run becomes, and which bitmaps are refused
// before anything is written.
#pragma once

#include <string>
#include <vector>

namespace korvanix::cli {

struct Conversion {
    std::string bitmap;
    std::string icon;
    std::string refusal;  // not empty: the bitmap is not converted, for this reason
};

// Where each bitmap's icon goes: into the output folder when the output is
// an existing folder (or the bitmaps are several different files), else to
// the output file, or beside the bitmap with the extension ".ico".
// - A bitmap given again (the same file) for the same icon file is dropped.
// - An icon file that is one of the bitmaps (the same file, following links)
//   is refused, so that no bitmap is replaced by an icon.
// - A bitmap whose icon file is already the output of an earlier one is
//   refused, so that no icon silently replaces another of the same run.
std::vector<Conversion> PlanConversions(const std::vector<std::string>& bitmaps, const std::string& output);

}  // namespace korvanix::cli
