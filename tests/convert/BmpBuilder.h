// Builds Windows bitmap files byte by byte for tests: any header kind, masks,
// colour table and pixel rows, including malformed ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvanix::test {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
inline void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Packs pixel values (indexes for 1/4/8 bits, the stored value for 16 and 32,
// 0xRRGGBB for 24) given top row first into stored rows padded to 4 bytes,
// bottom row first unless topDown.
inline Bytes PackRows(int bitCount, const std::vector<std::vector<std::uint32_t>>& rows, bool topDown = false) {
    Bytes out;
    const std::size_t count = rows.size();
    for (std::size_t r = 0; r < count; ++r) {
        const auto& row = rows[topDown ? r : count - 1 - r];
        Bytes packed(((row.size() * std::size_t(bitCount) + 31) / 32) * 4, 0);
        for (std::size_t x = 0; x < row.size(); ++x) {
            const std::uint32_t v = row[x];
            switch (bitCount) {
                case 1:
                    packed[x / 8] |= std::uint8_t((v & 1) << (7 - x % 8));
                    break;
                case 4:
                    packed[x / 2] |= std::uint8_t((v & 15) << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    packed[x] = std::uint8_t(v);
                    break;
                case 16:
                    packed[2 * x] = std::uint8_t(v);
                    packed[2 * x + 1] = std::uint8_t(v >> 8);
                    break;
                case 24:
                    packed[3 * x] = std::uint8_t(v);
                    packed[3 * x + 1] = std::uint8_t(v >> 8);
                    packed[3 * x + 2] = std::uint8_t(v >> 16);
                    break;
                default:
                    for (int b = 0; b < 4; ++b)
                        packed[4 * x + std::size_t(b)] = std::uint8_t(v >> (8 * b));
            }
        }
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

struct Bmp {
    std::uint32_t headerSize = 40;  // 12: core header
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::uint32_t clrUsed = 0;
    std::vector<std::uint32_t> masks;    // after a 40-byte header, inside a longer one
    std::vector<std::uint32_t> palette;  // 0xRRGGBB; 3 bytes each after a core header
    Bytes pixels;
    std::uint32_t offBits = 0;   // 0: where the pixels really start
    std::uint32_t fileSize = 0;  // 0: the real size

    Bytes Build() const {
        Bytes info;
        Put32(info, headerSize);
        if (headerSize == 12) {
            Put16(info, std::uint32_t(width));
            Put16(info, std::uint32_t(height));
            Put16(info, planes);
            Put16(info, bitCount);
        } else {
            Put32(info, std::uint32_t(width));
            Put32(info, std::uint32_t(height));
            Put16(info, planes);
            Put16(info, bitCount);
            Put32(info, compression);
            Put32(info, sizeImage);
            Put32(info, 2835);
            Put32(info, 2835);
            Put32(info, clrUsed);
            Put32(info, 0);
            if (headerSize > 40) {
                for (std::uint32_t mask : masks)
                    Put32(info, mask);
                info.resize(headerSize, 0);
            } else {
                for (std::uint32_t mask : masks)
                    Put32(info, mask);
            }
        }
        for (std::uint32_t color : palette) {
            info.push_back(std::uint8_t(color));
            info.push_back(std::uint8_t(color >> 8));
            info.push_back(std::uint8_t(color >> 16));
            if (headerSize != 12)
                info.push_back(0);
        }
        Bytes out;
        out.push_back('B');
        out.push_back('M');
        const std::uint32_t total = std::uint32_t(14 + info.size() + pixels.size());
        Put32(out, fileSize ? fileSize : total);
        Put32(out, 0);
        Put32(out, offBits ? offBits : std::uint32_t(14 + info.size()));
        out.insert(out.end(), info.begin(), info.end());
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

// A 24-bit bitmap of the given colours (0xRRGGBB), top row first.
inline Bytes Bmp24(const std::vector<std::vector<std::uint32_t>>& rows) {
    Bmp bmp;
    bmp.width = std::int32_t(rows[0].size());
    bmp.height = std::int32_t(rows.size());
    bmp.pixels = PackRows(24, rows);
    return bmp.Build();
}

// A 1-bit bitmap with the given two table colours (0xRRGGBB), top row first.
inline Bytes Bmp1(const std::vector<std::vector<std::uint32_t>>& rows, std::uint32_t color0 = 0x000000,
                  std::uint32_t color1 = 0xFFFFFF) {
    Bmp bmp;
    bmp.bitCount = 1;
    bmp.width = std::int32_t(rows[0].size());
    bmp.height = std::int32_t(rows.size());
    bmp.palette = {color0, color1};
    bmp.pixels = PackRows(1, rows);
    return bmp.Build();
}

}  // namespace korvanix::test
