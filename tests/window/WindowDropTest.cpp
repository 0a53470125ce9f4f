// Files dropped onto the main window: one bitmap file loads as a tree pick
// does; anything else is refused before it is dropped.
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/window/TestBitmaps.h"
#include "tests/window/WaitForLoad.h"
#include "ui/common/FileNames.h"
#include "ui/window/ModuleState.h"
#include "ui/window/PictureView.h"
#include "ui/window/Unit1.h"

namespace korvanix::test {
namespace {

// Sends made-up drag and drop events to a shown TForm1 and checks what the window then holds.
// SetUp fills a temporary folder with a readable bitmap, two files that hold none and a folder
// named like one, and the tests offer these as URLs. A test that expects a load drags, drops,
// delivers the queued calls and waits for the load, in that order, before it reads status, state
// or picture. Failure messages gather in failures_ through a handler set on the form.
class WindowDrop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        test::WriteBmp24(Path("red.BMP"), 4, 2, [](int, int) { return 0xff0000u; });
        // This file and notes.txt come from the same writer, so the name is what lets one be taken
        // and the other refused.
        test::WriteNotABitmap(Path("broken.bmp"));
        test::WriteNotABitmap(Path("notes.txt"));
        ASSERT_TRUE(QDir(folder_.path()).mkdir("pictures.bmp"));
        form_.ShowErrorBoxHandler = [](const QString&) {};
        form_.ReportFailureHandler = [this](const QString& message) { failures_ << message; };
        form_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }

    // The caller owns the result; the tests hold it in a unique_ptr, as the events only borrow it.
    static QMimeData* Urls(const QList<QUrl>& urls) {
        auto* data = new QMimeData;
        data->setUrls(urls);
        return data;
    }

    // Whether the window takes the data when it is dragged over it.
    bool AcceptsDrag(const QMimeData& data) {
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form_, &enter);
        return enter.isAccepted();
    }

    void Drop(const QMimeData& data) {
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form_, &drop);
    }

    // Declared before form_, so the form is destroyed first and the folder is removed after it.
    QTemporaryDir folder_;
    TForm1 form_;
    QStringList failures_;
};

TEST_F(WindowDrop, OneBitmapFileLoadsAsATreePick) {
    std::unique_ptr<QMimeData> data(Urls({QUrl::fromLocalFile(Path("red.BMP"))}));
    ASSERT_TRUE(AcceptsDrag(*data));
    Drop(*data);
    // Delivers the calls queued for the form at once; without this, WaitForLoad could look before
    // the load has begun.
    QCoreApplication::sendPostedEvents(&form_, QEvent::MetaCall);
    ASSERT_TRUE(WaitForLoad(form_));

    EXPECT_EQ(form_.StatusText(), "Image: " + Path("red.BMP") + " Loaded");
    EXPECT_EQ(form_.Controller().State().SourcePath, Path("red.BMP"));
    EXPECT_EQ(form_.Controller().State().IconReady, 1);
    EXPECT_TRUE(form_.Image1->HoldsBitmap());
    EXPECT_EQ(form_.Image1->Bitmap().Width(), 4);
}

// A file manager sends such a name percent-encoded byte by byte; the path
// keeps the byte 0xE9 instead of a replacement character.
TEST_F(WindowDrop, ABitmapWhoseNameIsNotUtf8LoadsFromItsOwnBytes) {
    // 0xE9 opens a three-byte UTF-8 sequence, but a full stop follows it, so the name is not valid
    // UTF-8.
    const QByteArray latin1 = QFile::encodeName(folder_.path()) + "/caf\xe9.bmp";
    // The bytes go straight to the C rename, with no QString conversion in between.
    ASSERT_EQ(::rename(QFile::encodeName(Path("red.BMP")).constData(), latin1.constData()), 0);
    // The slashes stay as they are and 0xE9 becomes %E9, so the URL text is plain ASCII.
    std::unique_ptr<QMimeData> data(
        Urls({QUrl(QStringLiteral("file://") + QString::fromLatin1(latin1.toPercentEncoding("/")))}));
    ASSERT_TRUE(AcceptsDrag(*data));
    Drop(*data);
    QCoreApplication::sendPostedEvents(&form_, QEvent::MetaCall);
    ASSERT_TRUE(WaitForLoad(form_));

    EXPECT_TRUE(failures_.isEmpty()) << failures_.join(u'|').toStdString();
    EXPECT_EQ(FileNameBytes(form_.Controller().State().SourcePath), latin1);
    EXPECT_TRUE(form_.Image1->HoldsBitmap());
}

// The drag is accepted although the content is bad: the error comes up only when the file is read.
TEST_F(WindowDrop, ABrokenBitmapReportsTheLoadFailureAfterTheDrop) {
    std::unique_ptr<QMimeData> data(Urls({QUrl::fromLocalFile(Path("broken.bmp"))}));
    ASSERT_TRUE(AcceptsDrag(*data));
    Drop(*data);
    EXPECT_TRUE(failures_.isEmpty()) << "the drop itself returns before the load";
    QCoreApplication::sendPostedEvents(&form_, QEvent::MetaCall);
    ASSERT_TRUE(WaitForLoad(form_));
    EXPECT_EQ(failures_, QStringList{"Bitmap image is not valid"});
    EXPECT_EQ(form_.StatusText(), "No bitmap image selected");
}

TEST_F(WindowDrop, AnythingElseIsRefused) {
    // Holds a function, so each case makes its data only when its turn comes.
    struct Refused {
        const char* what;
        std::function<QMimeData*()> data;
    };
    const Refused cases[] = {
        {"plain text",
         [] {
             auto* data = new QMimeData;
             data->setText("/tmp/red.bmp");
             return data;
         }},
        {"another kind of file", [this] { return Urls({QUrl::fromLocalFile(Path("notes.txt"))}); }},
        {"a folder named like a bitmap", [this] { return Urls({QUrl::fromLocalFile(Path("pictures.bmp"))}); }},
        {"two bitmaps",
         [this] {
             return Urls({QUrl::fromLocalFile(Path("red.BMP")), QUrl::fromLocalFile(Path("broken.bmp"))});
         }},
        {"a web address", [] { return Urls({QUrl("https://example.org/red.bmp")}); }},
    };
    for (const Refused& c : cases) {
        std::unique_ptr<QMimeData> data(c.data());
        EXPECT_FALSE(AcceptsDrag(*data)) << c.what;
        // Dropped in spite of the refusal, so the drop handler has to turn the data away by
        // itself.
        Drop(*data);
        QCoreApplication::sendPostedEvents(&form_, QEvent::MetaCall);
        EXPECT_EQ(form_.StatusText(), "No bitmap image selected") << c.what;
    }
    EXPECT_TRUE(failures_.isEmpty()) << "refused without a box";
}

}  // namespace
}  // namespace korvanix::test
