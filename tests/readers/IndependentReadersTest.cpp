// Our icon files as other programs see them: a crafted bitmap with a known key
// colour is converted at each icon size and saved, and Pillow and gdk-pixbuf
// must read back the same size, every pixel's colour, and transparency exactly
// where the key colour was.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "convert/icon/IconConversion.h"
#include "convert/icon/IconFile.h"
#include "convert/icon/IconSizes.h"
#include "convert/image/Bitmap.h"

namespace korvanix::test {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kKey{40, 180, 90};
constexpr Rgb kNearKey{41, 180, 90};  // one step from the key: stays opaque
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// The test picture, y counted from the top: bands of the key colour, black,
// a gradient, a colour next to the key and white; the bottom-left pixel, which
// decides the key, has the key colour.
Rgb PictureAt(int x, int y, int side) {
    if (x == 0 && y == side - 1)
        return kKey;
    switch ((x / 3 + y / 4) % 5) {
        case 0:
            return kKey;
        case 1:
            return kBlack;
        case 2:
            return Rgb{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 200};
        case 3:
            return kNearKey;
        default:
            return kWhite;
    }
}

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 24-bit bitmap file of the test picture, rows bottom first.
std::vector<std::uint8_t> PictureFile(int side) {
    const std::uint32_t stride = (side * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = stride * side;
    std::vector<std::uint8_t> file = {'B', 'M'};
    PutLe(file, 54 + pixelBytes, 4);
    PutLe(file, 0, 4);
    PutLe(file, 54, 4);
    for (std::uint32_t field : {40u, static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(side)})
        PutLe(file, field, 4);
    PutLe(file, 1, 2);
    PutLe(file, 24, 2);
    for (int i = 0; i < 6; ++i)
        PutLe(file, 0, 4);
    for (int y = side - 1; y >= 0; --y) {
        for (int x = 0; x < side; ++x) {
            const Rgb c = PictureAt(x, y, side);
            file.insert(file.end(), {c.blue, c.green, c.red});
        }
        file.resize(file.size() + stride - side * 3);
    }
    return file;
}

// What a reader must show: RGBA rows top first, the key transparent (and black
// underneath, as the icon stores it), everything else opaque.
std::vector<std::uint8_t> ExpectedIcon(int side) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Rgb c = PictureAt(x, y, side);
            if (c == kKey)
                rgba.insert(rgba.end(), {0, 0, 0, 0});
            else
                rgba.insert(rgba.end(), {c.red, c.green, c.blue, 255});
        }
    }
    return rgba;
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

struct RunResult {
    int status = -1;
    std::string output;
};

RunResult RunCommand(const std::string& command) {
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 512> chunk;
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr)
        result.output += chunk.data();
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "korvanix-readers-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

struct ReaderCase {
    const char* reader;
    int side;
};

void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.reader << " at " << c.side;
}

class IndependentReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(IndependentReader, ShowsEveryPixelAndTheMaskTransparency) {
    const auto [reader, side] = GetParam();
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const fs::path bitmapPath = folder.Path() / "picture.bmp";
    const fs::path iconPath = folder.Path() / "picture.ico";
    const fs::path expectedPath = folder.Path() / "expected.rgba";
    WriteFile(bitmapPath, PictureFile(side));
    WriteFile(expectedPath, ExpectedIcon(side));

    TBitmap source;
    source.LoadFromFile(bitmapPath.string());
    SaveIconFile(CreateIconFromBitmap(source, side, side), iconPath.string());

    const RunResult read =
        RunCommand(Quoted(KORVANIX_PYTHON) + " " + Quoted(KORVANIX_READ_ICON_SCRIPT) + " " + reader + " " +
                   Quoted(iconPath.string()) + " " + Quoted(expectedPath.string()) + " " + std::to_string(side));
    ASSERT_NE(read.status, 3) << read.output << "install Debian's python3-pil, python3-gi and gir1.2-gdkpixbuf-2.0";
    EXPECT_EQ(read.status, 0) << read.output;
}

std::vector<ReaderCase> ReaderCases() {
    std::vector<ReaderCase> cases;
    for (const char* reader : {"pillow", "gdk-pixbuf"}) {
        for (int side : kIconSides)
            cases.push_back({reader, side});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Icons, IndependentReader, testing::ValuesIn(ReaderCases()),
                         [](const testing::TestParamInfo<ReaderCase>& row) {
                             std::string name = row.param.reader;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name + "_" + std::to_string(row.param.side);
                         });

}  // namespace
}  // namespace korvanix::test
