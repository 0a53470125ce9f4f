// Small Windows bitmap files written for the tests.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

namespace korvanix::test {

// A 24-bit uncompressed bitmap, bottom row first; colour(x, y) gives 0xRRGGBB
// for column x and row y counted from the top as displayed.
void WriteBmp24(const QString& path, int width, int height, const std::function<std::uint32_t(int, int)>& colour);

// A file that is no bitmap.
void WriteNotABitmap(const QString& path);

}  // namespace korvanix::test
