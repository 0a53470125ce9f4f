// TBitmap: an image as the conversion sees it. A loaded uncompressed file keeps
// its own pixel format (1/4/8/16/24/32 bits, colour table, masks); a compressed
// file, and an image sized with SetWidth/SetHeight, is a 32-bit image in the
// display's format. Copies share pixels until one of them is written.
//
// Images are never drawn transparently here (the source view keeps its
// draw-transparently flag off), so the image keeps no such flag; and the
// views repaint what they are given, so it tells no observers of changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "convert/image/Color.h"
#include "convert/image/ImageData.h"

namespace korvanix {

class TCanvas;

class TBitmap {
public:
    TBitmap();  // no pixels, transparent colour clDefault
    // Copying shares the pixels until one side is written; each image keeps
    // a drawing surface of its own.
    TBitmap(const TBitmap& other) = default;
    TBitmap& operator=(const TBitmap& other) = default;
    ~TBitmap();

    // Fills the image from a Windows bitmap file, or raises and leaves it as
    // it was: the whole picture (WholeBitmap.h), which the tests and the
    // benchmarks compare the converter's and the window's sampled readings
    // with.
    void LoadFromFile(const std::string& path);
    // The same reader over bytes already in memory (stored pictures, fuzzing).
    void LoadFromMemory(const std::uint8_t* data, std::size_t size);

    int Width() const;
    int Height() const;
    int BitsPerPixel() const;   // 0 for an image without pixels
    int Planes() const;         // 1 for any image with pixels
    bool Empty() const;         // no pixels
    bool IsMonochrome() const;  // one plane, one bit per pixel

    // A one-bit image of the given size, every pixel 0 (black); 1 is white.
    static TBitmap CreateMonochrome(int width, int height);
    // An image holding pixels made elsewhere (the converter's sampled
    // reading), with the transparent colour SetTransparentColor would give
    // it; it shares those pixels until it is written.
    static TBitmap FromImage(std::shared_ptr<ImageData> image, TColor transparentColor = clDefault);

    // Giving an image without pixels a width and then a height makes it a
    // 32-bit image of that size with every pixel white.
    void SetWidth(int width);
    void SetHeight(int height);

    // Colour at column x, row y counted from the top of the picture as displayed,
    // as 0x00BBGGRR; kInvalidColor outside the image.
    TColor Pixel(int x, int y) const;
    // Resolves the colour and stores it; takes its own pixels first when shared.
    void SetPixel(int x, int y, TColor color);
    // SetPixel(x, y, to) for every pixel whose colour is from.
    void ReplaceColor(TColor from, TColor to);

    // Resolved, with kPaletteRelativeFlag added: the explicit colour if one
    // is set, else white for a monochrome image, else the bottom-left pixel.
    TColor TransparentColor() const;
    // clDefault makes the colour automatic again.
    void SetTransparentColor(TColor color);

    TCanvas& Canvas();  // made on first use

    // The pixels and their format, for our own drawing code (the stand-in
    // for the desktop's graphics classes); null without pixels.
    const ImageData* Data() const;

private:
    friend class TCanvas;

    // The drawing surface, made on first use. It belongs to its image: a copy
    // of the image starts without one, and assigning keeps the one it has.
    class CanvasSlot {
    public:
        CanvasSlot();
        CanvasSlot(const CanvasSlot&);
        CanvasSlot& operator=(const CanvasSlot&) { return *this; }
        ~CanvasSlot();
        std::unique_ptr<TCanvas> canvas;
    };

    void OwnPixels();  // copy on write
    void Replace(std::shared_ptr<ImageData> image);
    void Resize(int width, int height);

    std::shared_ptr<ImageData> image_;
    TColor transparentColor_ = clDefault;
    int pendingWidth_ = 0;  // size given while the image has no pixels
    int pendingHeight_ = 0;
    bool monochrome_ = false;  // pixels made by SetWidth/SetHeight are one-bit
    CanvasSlot canvas_;
};

// An image is monochrome when it has one plane and one bit per pixel.
bool IsMonochrome(const TBitmap& image);

// Inline: the conversion reads every pixel of the scaled picture through it.
inline TColor TBitmap::Pixel(int x, int y) const {
    if (!image_ || !image_->Contains(x, y))
        return kInvalidColor;
    return image_->Pixel(x, y);
}

}  // namespace korvanix
