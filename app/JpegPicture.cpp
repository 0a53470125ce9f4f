#include "app/JpegPicture.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace korvanix {

namespace {

// libjpeg's default error handler prints and calls exit(). Ours jumps back to
// the decoder, which then gives up on the picture. Warnings (damaged or
// truncated data that libjpeg would paper over with grey) count as errors.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

[[noreturn]] void EscapeOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

void EscapeOnWarning(j_common_ptr info, int level) {
    if (level < 0)
        EscapeOnError(info);
}

void StayQuiet(j_common_ptr) {}

bool AcceptableSize(JDIMENSION width, JDIMENSION height) {
    return width > 0 && height > 0 && width <= JDIMENSION(kMaxJpegSide) && height <= JDIMENSION(kMaxJpegSide) &&
           static_cast<long long>(width) * height <= kMaxJpegPixels;
}

bool AcceptableColourSpace(J_COLOR_SPACE space, int components) {
    return (space == JCS_GRAYSCALE && components == 1) || ((space == JCS_YCbCr || space == JCS_RGB) && components == 3);
}

// Runs libjpeg over the bytes into image. Only plain C data lives in this
// frame between setjmp and a possible longjmp, and the jump comes back here
// from libjpeg's own C frames, so no destructor is skipped.
bool Decode(jpeg_decompress_struct& info, const QByteArray& bytes, QImage& image, int& components) {
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = EscapeOnError;
    errors.base.emit_message = EscapeOnWarning;
    errors.base.output_message = StayQuiet;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!AcceptableSize(info.image_width, info.image_height) ||
        !AcceptableColourSpace(info.jpeg_color_space, info.num_components)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    image = QImage(int(info.image_width), int(info.image_height), QImage::Format_RGB888);
    if (image.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    unsigned char* firstRow = image.bits();
    const qsizetype rowBytes = image.bytesPerLine();
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = firstRow + rowBytes * qsizetype(info.output_scanline);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    components = info.num_components;
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

JpegPicture DecodeJpeg(const QByteArray& bytes) {
    jpeg_decompress_struct info{};
    QImage image;
    int components = 0;
    if (!Decode(info, bytes, image, components))
        return {};
    return {image, components};
}

}  // namespace korvanix
