/*
 * Makes JPEG bytes in memory for the decoder's tests. A picture is flattened into rows of samples
 * in the chosen colour layout and passed row by row to libjpeg, whose output is copied into a
 * QByteArray. Finished bytes can then have the size in their frame header overwritten, which gives
 * a file whose header and contents disagree.
 */
#include "tests/about/TestJpeg.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace korvanix::test {

namespace {

// Rows follow each other without padding, with three, one or four samples a pixel; EncodeJpeg's
// input_components has to match, as it computes row starts from it.
std::vector<JSAMPLE> Samples(const QImage& picture, JpegKind kind) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<JSAMPLE> samples;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            switch (kind) {
                case JpegKind::Colour:
                    samples.insert(samples.end(), {JSAMPLE(c.red()), JSAMPLE(c.green()), JSAMPLE(c.blue())});
                    break;
                case JpegKind::Grey:
                    samples.push_back(JSAMPLE(qGray(c.rgb())));
                    break;
                case JpegKind::Cmyk:
                    // Plain complements with no black: yellow (255, 255, 0) becomes 0, 0, 255, 0.
                    samples.insert(samples.end(), {JSAMPLE(255 - c.red()), JSAMPLE(255 - c.green()),
                                                   JSAMPLE(255 - c.blue()), JSAMPLE(0)});
                    break;
            }
        }
    }
    return samples;
}

}  // namespace

QByteArray EncodeJpeg(const QImage& picture, JpegKind kind) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before the compressor is created, since creation can
    // already report errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    info.input_components = kind == JpegKind::Colour ? 3 : kind == JpegKind::Grey ? 1 : 4;
    info.in_color_space = kind == JpegKind::Colour ? JCS_RGB : kind == JpegKind::Grey ? JCS_GRAYSCALE : JCS_CMYK;
    // The defaults are derived from in_color_space, so it is set first, and the quality after
    // them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> samples = Samples(picture, kind);
    const size_t rowSize = size_t(picture.width()) * size_t(info.input_components);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = samples.data() + rowSize * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // libjpeg allocated the buffer with malloc, so the bytes are copied out before free releases
    // it.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

QImage Filled(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(colour);
    return picture;
}

QByteArray WithClaimedSize(QByteArray jpeg, int width, int height) {
    // Without a baseline frame the bytes come back unchanged. Sizes are stored high byte first:
    // 60000 becomes EA 60.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        return jpeg;
    // FF C0, length (2), precision (1), height (2), width (2)
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

}  // namespace korvanix::test
