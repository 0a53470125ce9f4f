// Decoding JPEG pictures held in memory with libjpeg.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "app/About.h"
#include "app/JpegPicture.h"
#include "tests/about/TestJpeg.h"

namespace korvanix::test {

namespace {

// Gives empty bytes when the resource can't be opened; the first test checks for that before
// decoding, so a missing resource is told apart from a failed decoding.
QByteArray StoredPicture() {
    QFile file(QString::fromUtf8(kAboutPictureResource));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each channel within tolerance: JPEG is lossy.
void ExpectNear(QColor actual, QColor expected, int tolerance = 16) {
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << actual.name().toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << actual.name().toStdString();
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << actual.name().toStdString();
}

TEST(JpegPicture, StoredPictureIsA245By184BaselineColourPictureWithExif) {
    const QByteArray bytes = StoredPicture();
    ASSERT_FALSE(bytes.isEmpty()) << "the About picture is not among the stored pictures";
    // The lengths are given explicitly because the Exif signature ends in two zero bytes, at which
    // a plain C string would stop. FF E1 is the marker of the segment that carries Exif data.
    EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xE1", 2)) && bytes.contains(QByteArray("Exif\0\0", 6)));
    // FF C0 starts a baseline frame; a progressive picture would have FF C2 instead.
    EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xC0", 2))) << "not a baseline frame";

    const JpegPicture picture = DecodeJpeg(bytes);
    ASSERT_FALSE(picture.Empty());
    EXPECT_EQ(picture.Width(), 245);
    EXPECT_EQ(picture.Height(), 184);
    EXPECT_EQ(picture.Components, 3);
}

TEST(JpegPicture, ColoursLandWhereTheyWereDrawn) {
    QImage drawn = Filled(32, 16, Qt::red);
    // The left half stays red, the right half becomes blue above row 8 and green from there on.
    // Three different areas reveal swapped channels as well as a flipped or shifted picture. The
    // points read below keep about four pixels or more from the borders, where compression mixes
    // neighbouring colours.
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            drawn.setPixelColor(x, y, y < 8 ? QColor(Qt::blue) : QColor(Qt::green));

    const JpegPicture picture = DecodeJpeg(EncodeJpeg(drawn));
    ASSERT_FALSE(picture.Empty());
    EXPECT_EQ(picture.Image.size(), QSize(32, 16));
    EXPECT_EQ(picture.Components, 3);
    ExpectNear(picture.Image.pixelColor(4, 4), Qt::red);
    ExpectNear(picture.Image.pixelColor(27, 3), Qt::blue);
    ExpectNear(picture.Image.pixelColor(27, 12), Qt::green);
}

TEST(JpegPicture, GreyPictureDecodesToGreyPixels) {
    const JpegPicture picture = DecodeJpeg(EncodeJpeg(Filled(24, 10, QColor(90, 90, 90)), JpegKind::Grey));
    ASSERT_FALSE(picture.Empty());
    EXPECT_EQ(picture.Components, 1);
    // An even grey without colour channels loses very little, so the tolerance can be much tighter
    // than the usual 16.
    ExpectNear(picture.Image.pixelColor(12, 5), QColor(90, 90, 90), 4);
}

struct BrokenCase {
    const char* name;
    // A function rather than the bytes themselves: the cases are built before main runs, while the
    // encoding and the reading of the resource wait until the test calls it.
    std::function<QByteArray()> bytes;
};

// GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenJpeg : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenJpeg, GivesAnEmptyPicture) {
    const JpegPicture picture = DecodeJpeg(GetParam().bytes());
    EXPECT_TRUE(picture.Empty());
    // A failed decoding must not leave the component count of a header that was read before the
    // failure.
    EXPECT_EQ(picture.Components, 0);
}

// A sound picture of 64 by 48 that the cases below cut short or give a false size.
QByteArray Colour64() {
    return EncodeJpeg(Filled(64, 48, Qt::darkCyan));
}

// The broken inputs range from no bytes to whole files with a false header. A side of 60000 still
// fits the header's two bytes, and 8000 by 8000 claims 64 million pixels with far shorter sides,
// so the two try separate limits. The case names become test names and so have to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    JpegPicture, BrokenJpeg,
    testing::Values(BrokenCase{"Nothing", [] { return QByteArray(); }},
                    BrokenCase{"Text", [] { return QByteArray("this is not a picture at all"); }},
                    BrokenCase{"StartMarkerOnly", [] { return QByteArray("\xFF\xD8", 2); }},
                    BrokenCase{"CutInsideTheHeaders", [] { return Colour64().left(120); }},
                    BrokenCase{"CutInsideTheScan",
                               [] {
                                   const QByteArray b = Colour64();
                                   return b.left(b.size() - 40);
                               }},
                    BrokenCase{"StoredPictureCutInHalf",
                               [] {
                                   const QByteArray b = StoredPicture();
                                   return b.left(b.size() / 2);
                               }},
                    BrokenCase{"GarbageAfterTheStartMarker",
                               [] {
                                   QByteArray b("\xFF\xD8", 2);
                                   // The formula gives the same bytes on each run, starting with
                                   // 13 and then 252 (7932 & 0xFF), so a failure can be repeated.
                                   for (int i = 0; i < 4096; ++i)
                                       b.append(char((i * 7919 + 13) & 0xFF));
                                   return b;
                               }},
                    BrokenCase{"ZeroWidth", [] { return WithClaimedSize(Colour64(), 0, 48); }},
                    BrokenCase{"SideAboveTheLimit", [] { return WithClaimedSize(Colour64(), 60000, 60000); }},
                    BrokenCase{"TooManyPixels", [] { return WithClaimedSize(Colour64(), 8000, 8000); }},
                    BrokenCase{"FourComponents",
                               [] { return EncodeJpeg(Filled(16, 16, Qt::yellow), JpegKind::Cmyk); }}),
    [](const testing::TestParamInfo<BrokenCase>& tested) { return std::string(tested.param.name); });

}  // namespace

}  // namespace korvanix::test
