/*
 * Builds uncompressed 24-bit Windows bitmaps byte by byte in memory and writes each out in one go.
 * The helpers append little-endian values to one growing buffer, so the order of the calls is the
 * file layout: headers first, then the rows. A file that cannot be opened ends the test program at
 * once.
 */
#include "tests/window/TestBitmaps.h"

#include <QByteArray>
#include <QFile>

namespace korvanix::test {

namespace {

void Put16(QByteArray& bytes, int value) {
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(QByteArray& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

}  // namespace

void WriteBmp24(const QString& path, int width, int height, const std::function<std::uint32_t(int, int)>& colour) {
    // The format pads rows to a multiple of four bytes: width 5 gives 15 colour bytes and a row of
    // 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes * height);
    QByteArray bytes;
    bytes.append("BM");
    Put32(bytes, 54 + pixelBytes);
    Put32(bytes, 0);
    Put32(bytes, 54);
    Put32(bytes, 40);
    Put32(bytes, static_cast<std::uint32_t>(width));
    // A positive height means bottom row first, which the downward loop must match.
    Put32(bytes, static_cast<std::uint32_t>(height));
    Put16(bytes, 1);
    Put16(bytes, 24);
    Put32(bytes, 0);
    Put32(bytes, pixelBytes);
    Put32(bytes, 2835);
    Put32(bytes, 2835);
    Put32(bytes, 0);
    Put32(bytes, 0);
    for (int row = height - 1; row >= 0; --row) {
        QByteArray line;
        for (int x = 0; x < width; ++x) {
            // Stored as blue, green, red.
            const std::uint32_t rgb = colour(x, row);
            line.append(static_cast<char>(rgb & 0xFF));
            line.append(static_cast<char>((rgb >> 8) & 0xFF));
            line.append(static_cast<char>((rgb >> 16) & 0xFF));
        }
        line.append(QByteArray(rowBytes - line.size(), '\0'));
        bytes.append(line);
    }
    WriteFile(path, bytes);
}

void WriteNotABitmap(const QString& path) {
    WriteFile(path, QByteArray("this is no bitmap at all"));
}

}  // namespace korvanix::test
