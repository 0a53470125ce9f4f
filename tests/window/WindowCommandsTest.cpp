// The main window driven as a user drives it: buttons and menu items reach
// their handlers, the size list's picks and edits, and a whole round of
// loading, converting at 48 x 48 and saving through the save dialog with the
// real conversion core.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <ostream>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "failure/Failure.h"
#include "tests/window/TestBitmaps.h"
#include "tests/window/WaitForLoad.h"
#include "ui/common/FileNames.h"
#include "ui/window/BitmapButton.h"
#include "ui/window/ModuleState.h"
#include "ui/window/PictureView.h"
#include "ui/window/SaveIconDialog.h"
#include "ui/window/SizeComboBox.h"
#include "ui/window/Unit1.h"

namespace korvanix::test {
namespace {

// A window whose boxes are recorded instead of shown.
class WindowFixture {
public:
    WindowFixture() {
        // Both handlers point back into this object. gtest builds a new fixture for each test, so
        // the list and the counter start empty every time.
        form.ShowErrorBoxHandler = [this](const QString& text) { errorBoxes << text; };
        form.ShowAboutHandler = [this] { ++aboutShown; };
    }

    TForm1 form;
    QStringList errorBoxes;
    int aboutShown = 0;
};

// One row of the table: trigger acts on a newly shown form, and the other fields are what must be
// seen afterwards. The last two have defaults, so only the About and Exit rows give them.
struct CommandCase {
    const char* name;
    std::function<void(TForm1&)> trigger;
    QStringList boxes;
    QString status;
    int about = 0;
    bool closes = false;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of CommandCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandsReachHandlers : public ::testing::TestWithParam<CommandCase>, public WindowFixture {};

TEST_P(CommandsReachHandlers, AtStart) {
    const CommandCase& c = GetParam();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    c.trigger(form);
    EXPECT_EQ(errorBoxes, c.boxes);
    EXPECT_EQ(form.StatusText(), c.status);
    EXPECT_EQ(aboutShown, c.about);
    // The fixture owns the form, so a closed window can still be asked whether it is visible.
    EXPECT_EQ(form.isVisible(), !c.closes);
}

// These are compared letter by letter: the blank before each exclamation mark and the one at the
// end of kCleared count.
const QString kStart = "No bitmap image selected";
const QString kRefusedConvert = "No bitmap image to convert !";
const QString kRefusedSave = "Convert a bitmap to icon first !";
const QString kCleared = "All fields are clear, no image selected ";

// A refused Convert puts its text both in the box and on the status line; a refused Save shows
// only the box, so its rows expect the start text as status. The case names become part of the
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ButtonsAndMenu, CommandsReachHandlers,
    ::testing::Values(
        CommandCase{"ConvertButton",
                    [](TForm1& f) { QTest::mouseClick(f.BitBtn1, Qt::LeftButton); },
                    {kRefusedConvert},
                    kRefusedConvert},
        CommandCase{"ConvertMenu", [](TForm1& f) { f.Convert1->trigger(); }, {kRefusedConvert}, kRefusedConvert},
        CommandCase{
            "SaveButton", [](TForm1& f) { QTest::mouseClick(f.BitBtn3, Qt::LeftButton); }, {kRefusedSave}, kStart},
        CommandCase{"SaveMenu", [](TForm1& f) { f.SaveIcon1->trigger(); }, {kRefusedSave}, kStart},
        CommandCase{"ClearButton", [](TForm1& f) { QTest::mouseClick(f.BitBtn2, Qt::LeftButton); }, {}, kCleared},
        CommandCase{"ClearMenu", [](TForm1& f) { f.ClearAll1->trigger(); }, {}, kCleared},
        CommandCase{"SpaceOnFocusedConvert",
                    [](TForm1& f) {
                        f.BitBtn1->setFocus();
                        QTest::keyClick(f.BitBtn1, Qt::Key_Space);
                    },
                    {kRefusedConvert},
                    kRefusedConvert},
        CommandCase{"EnterOnFocusedConvert",
                    [](TForm1& f) {
                        f.BitBtn1->setFocus();
                        QTest::keyClick(f.BitBtn1, Qt::Key_Return);
                    },
                    {kRefusedConvert},
                    kRefusedConvert},
        CommandCase{"KeypadEnterOnFocusedSave",
                    [](TForm1& f) {
                        f.BitBtn3->setFocus();
                        // Qt gives the keypad's Enter a key code of its own, different from
                        // Key_Return, so it needs its own row.
                        QTest::keyClick(f.BitBtn3, Qt::Key_Enter, Qt::KeypadModifier);
                    },
                    {kRefusedSave},
                    kStart},
        CommandCase{"EnterOnFocusedClear",
                    [](TForm1& f) {
                        f.BitBtn2->setFocus();
                        QTest::keyClick(f.BitBtn2, Qt::Key_Return);
                    },
                    {},
                    kCleared},
        CommandCase{"AboutMenu", [](TForm1& f) { f.About1->trigger(); }, {}, kStart, 1},
        CommandCase{"ExitMenu", [](TForm1& f) { f.Exit1->trigger(); }, {}, kStart, 0, true}),
    [](const ::testing::TestParamInfo<CommandCase>& tested) { return std::string(tested.param.name); });

class WindowCommands : public ::testing::Test, public WindowFixture {
protected:
    // The first show is over before a test body runs. A test of what the first show itself does
    // cannot use this fixture; WindowFirstShow builds its own form for that reason.
    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Green background (the bottom-left colour) with a red block in the middle.
    QString WriteSample(const QString& name, int width = 40, int height = 20) {
        const QString path = dir.filePath(name);
        // At 40 x 20 the red block covers columns 10 to 29 and rows 5 to 14, so all four corners
        // stay green.
        WriteBmp24(path, width, height, [width, height](int x, int y) -> std::uint32_t {
            const bool inside = x >= width / 4 && x < 3 * width / 4 && y >= height / 4 && y < 3 * height / 4;
            return inside ? 0xFF0000 : 0x00FF00;
        });
        return path;
    }

    // A new form has no item picked, so n presses end on item n - 1: one gives 16x16, three 48x48,
    // four 64x64. After Clear All, which selects 32x32, the same count would end elsewhere.
    void PressDownInSizeList(int times) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(form.ComboBox1, Qt::Key_Down);
    }

    // Runs Save; while the dialog is open, answer(dialog) decides how it closes.
    void SaveWith(const std::function<void(SaveIconDialog&)>& answer) {
        // The click does not return until the dialog has closed, so the answer must be queued
        // first; the dialog's own event loop then runs it. An answer that leaves the dialog open
        // hangs the test. Because it runs before SaveWith returns, it may capture the caller's
        // locals by reference.
        QTimer::singleShot(0, &form, [this, answer] { answer(*form.SaveDialog1); });
        QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    }

    QTemporaryDir dir;
};

TEST_F(WindowCommands, PickingSizesByKeyboardResizesTheEmptyIconFrame) {
    PressDownInSizeList(1);
    EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(form.StatusText(), "Selected icon size: 16x16");
    EXPECT_EQ(form.Image2->geometry(), QRect(320, 69, 16, 16));
    EXPECT_EQ(form.Bevel2->geometry(), QRect(320, 68, 16, 16));
    // With no bitmap loaded there is nothing to convert, so the pick changes only the frame and
    // the stored size.
    EXPECT_FALSE(form.Image2->HasPicture());
    EXPECT_EQ(Unit1State().IconWidth, 16);
    EXPECT_EQ(Unit1State().IconHeight, 16);
}

TEST_F(WindowCommands, TypedTextSelectsNoItemAndOnlyUpdatesStatus) {
    PressDownInSizeList(3);  // 48x48
    QLineEdit* edit = form.ComboBox1->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, "100");
    // Typing drops the selection to -1, yet the last picked size, 48, stays in force in the status
    // line and the view.
    EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form.ComboBox1->currentText(), "100");
    EXPECT_EQ(form.StatusText(), "Selected icon size: 48x48");
    EXPECT_EQ(form.Image2->size(), QSize(48, 48));

    // Typing an item's text and pressing Enter picks nothing either.
    edit->selectAll();
    QTest::keyClicks(edit, "16x16");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
    // Still four items: Enter has not added the typed text to the list.
    EXPECT_EQ(form.ComboBox1->count(), 4);
    EXPECT_EQ(form.Image2->size(), QSize(48, 48));
    EXPECT_EQ(Unit1State().IconWidth, 48);

    // Nor does leaving the box with an item's text in it.
    form.activateWindow();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    // Makes sure the focus really left; otherwise the checks below would say nothing about leaving
    // the box.
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form.Image2->size(), QSize(48, 48));
    EXPECT_EQ(Unit1State().IconWidth, 48);
    EXPECT_EQ(form.StatusText(), "Selected icon size: 48x48");
}

TEST_F(WindowCommands, ClearAllSelectsItem32WithoutAChangeEvent) {
    // Starts from 64x64 so that the return to 32 x 32 can be seen.
    PressDownInSizeList(4);  // 64x64
    ASSERT_EQ(form.Image2->size(), QSize(64, 64));
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(form.ComboBox1->currentIndex(), 1);
    EXPECT_EQ(form.ComboBox1->currentText(), "32x32");
    // Had the selection raised a change event, "Selected icon size: 32x32" could have replaced
    // this text.
    EXPECT_EQ(form.StatusText(), kCleared);
    EXPECT_EQ(form.Image2->geometry(), QRect(320, 69, 32, 32));
    EXPECT_EQ(form.Bevel2->geometry(), QRect(320, 68, 32, 32));
    // Glyph 2 is the idle Convert picture and glyph 3 the idle Save picture.
    EXPECT_EQ(form.BitBtn1->Glyph(), form.ImageList1[2]);
    EXPECT_EQ(form.BitBtn3->Glyph(), form.ImageList1[3]);
}

TEST_F(WindowCommands, LoadConvertAt48AndSaveThroughTheDialog) {
    const QString bitmap = WriteSample("sample.bmp");
    form.ShellTreeView1Change(bitmap);
    ASSERT_TRUE(WaitForLoad(form));
    EXPECT_EQ(form.StatusText(), "Image: " + bitmap + " Loaded");
    // The 40 x 20 sample is enlarged 4.65 times: 40 becomes 186 and 20 becomes 93. Pixel (93, 46)
    // then falls on source column 20, row 9, inside the red block, and (2, 90) on column 0, row
    // 19, in the green.
    EXPECT_EQ(form.Image1->Rendered().size(), QSize(186, 93));
    EXPECT_EQ(form.Image1->Rendered().pixel(93, 46), qRgb(255, 0, 0));
    EXPECT_EQ(form.Image1->Rendered().pixel(2, 90), qRgb(0, 255, 0));
    EXPECT_EQ(form.BitBtn1->Glyph(), form.ImageList1[0]);
    EXPECT_FALSE(form.Image2->HasPicture());

    // A tree load makes the icon ready: a size pick converts at once.
    PressDownInSizeList(3);
    EXPECT_EQ(form.StatusText(), "Selected icon size: 48x48");
    ASSERT_TRUE(form.Image2->HoldsIcon());
    EXPECT_EQ(form.Image2->Icon().Width(), 48);
    // A conversion caused by a size pick leaves the Save glyph idle; after the Convert button
    // below, it is the active one, glyph 4.
    EXPECT_EQ(form.BitBtn3->Glyph(), form.ImageList1[3]);

    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(form.StatusText(), "Image converted successfully !");
    EXPECT_EQ(form.BitBtn3->Glyph(), form.ImageList1[4]);
    const QImage icon = form.Image2->Rendered();
    ASSERT_EQ(icon.size(), QSize(48, 48));
    EXPECT_EQ(qAlpha(icon.pixel(0, 47)), 0) << "the green background is transparent";
    // qRgb sets alpha to 255, so this checks that the figure is opaque as well as red.
    EXPECT_EQ(icon.pixel(24, 24), qRgb(255, 0, 0));

    // First save: "korvanix.ico" is proposed; a name without extension gets ".ico".
    QString proposed;
    SaveWith([&](SaveIconDialog& dialog) {
        proposed = dialog.selectedFiles().value(0);
        EXPECT_EQ(dialog.windowTitle(), "Save Icon");
        EXPECT_EQ(dialog.nameFilters(), QStringList({"Icon File *.ico (*.ico)"}));
        dialog.selectFile(dir.filePath("saved"));
        // QFileDialog makes accept() protected while QDialog has it public. The call is virtual,
        // so the dialog's own version still runs.
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_TRUE(proposed.endsWith("/korvanix.ico")) << proposed.toStdString();
    const QString saved = dir.filePath("saved.ico");
    EXPECT_EQ(form.StatusText(), "Icon: " + saved + " Saved");
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An icon file opens with three little-endian 16-bit values: 0, type 1 for an icon, and the
    // number of images, here 1. The length is given because the literal contains zero bytes. The
    // next byte is the width of the first image.
    EXPECT_EQ(file.read(6), QByteArray("\0\0\1\0\1\0", 6));
    EXPECT_EQ(static_cast<unsigned char>(file.read(1)[0]), 48);
    file.close();

    // Second save proposes the first one's full name; cancelling keeps status and proposal.
    SaveWith([&](SaveIconDialog& dialog) {
        proposed = dialog.selectedFiles().value(0);
        dialog.reject();
    });
    EXPECT_EQ(proposed, saved);
    EXPECT_EQ(form.StatusText(), "Icon: " + saved + " Saved");
    EXPECT_EQ(form.SaveDialog1->ProposedName(), saved);
}

TEST_F(WindowCommands, SavingOverAnExistingFileReplacesItWithoutAQuestion) {
    form.ShellTreeView1Change(WriteSample("sample.bmp"));
    ASSERT_TRUE(WaitForLoad(form));
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    const QString existing = dir.filePath("existing.ico");
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    // Only the file dialog gets an answer here; a question about overwriting would be left waiting
    // with nobody to close it.
    SaveWith([&](SaveIconDialog& dialog) {
        dialog.selectFile(existing);
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(form.StatusText(), "Icon: " + existing + " Saved");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first four bytes were "old " before the save, so an icon header here shows the contents
    // were replaced.
    EXPECT_EQ(file.read(4), QByteArray("\0\0\1\0", 4));
}

TEST_F(WindowCommands, BrokenBitmapAfterAGoodOneLeavesLoadedStateWithEmptyView) {
    const QString good = WriteSample("good.bmp");
    form.ShellTreeView1Change(good);
    ASSERT_TRUE(WaitForLoad(form));
    const QString broken = dir.filePath("broken.bmp");
    WriteNotABitmap(broken);

    QStringList failures;
    form.ReportFailureHandler = [&failures](const QString& message) { failures << message; };
    form.ShellTreeView1Change(broken);
    ASSERT_TRUE(WaitForLoad(form));
    EXPECT_EQ(failures, QStringList{"Bitmap image is not valid"});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor stays after the failure";
    // The path already names the broken file, while both flags and the status line still stand as
    // the good load left them. Only the view has been emptied.
    EXPECT_EQ(Unit1State().SourcePath, broken);
    EXPECT_EQ(Unit1State().BitmapLoaded, 1);
    EXPECT_EQ(Unit1State().IconReady, 1);
    EXPECT_TRUE(form.Image1->Rendered().isNull());
    EXPECT_EQ(form.StatusText(), "Image: " + good + " Loaded");
    EXPECT_EQ(form.BitBtn1->Glyph(), form.ImageList1[0]);

    // Convert works on the empty picture: an opaque white icon.
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(form.StatusText(), "Image converted successfully !");
    // This is the bottom-left pixel of a 32 x 32 icon, which is transparent when a real bitmap
    // with a background is converted.
    EXPECT_EQ(form.Image2->Rendered().pixel(0, 31), qRgb(255, 255, 255));
}

TEST_F(WindowCommands, SaveAfterTreeLoadWithEmptyTargetViewFailsAndKeepsStatus) {
    const QString good = WriteSample("good.bmp");
    form.ShellTreeView1Change(good);
    ASSERT_TRUE(WaitForLoad(form));
    // Queued before the save for the same reason as in SaveWith, which is not used here because it
    // goes through a click.
    QTimer::singleShot(0, &form, [this] {
        form.SaveDialog1->selectFile(dir.filePath("never.ico"));
        static_cast<QDialog*>(form.SaveDialog1)->accept();
    });
    // The controller is called directly so that the exception reaches the test; Qt does not
    // support exceptions passing through its event delivery. The tree load alone is enough to get
    // as far as the dialog, but the view holds no icon to write.
    EXPECT_THROW(form.Controller().SaveIcon1Click(), EInvalidGraphic);
    EXPECT_EQ(form.StatusText(), "Image: " + good + " Loaded");
    EXPECT_FALSE(QFile::exists(dir.filePath("never.ico")));
}

TEST_F(WindowCommands, ABitmapWhoseNameIsNotUtf8LoadsAndShowsWithAReplacementCharacter) {
    const QString sample = WriteSample("sample.bmp");
    // The single byte E9 followed by a dot is not valid UTF-8. The name is therefore put together
    // as bytes and given by rename(), without passing through a QString.
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xe9.bmp";
    ASSERT_EQ(::rename(QFile::encodeName(sample).constData(), latin1.constData()), 0);

    form.ShellTreeView1Change(FileNameFromBytes(latin1));
    ASSERT_TRUE(WaitForLoad(form));
    EXPECT_TRUE(form.Image1->HoldsBitmap());
    EXPECT_EQ(form.StatusText(), "Image: " + dir.path() + "/caf\uFFFD.bmp Loaded");

    // The same name by the other route, as command-line argument. There is no wait here: that load
    // is finished when show() returns.
    TForm1 started;
    started.SetCommandLineArgument(FileNameFromBytes(latin1));
    started.show();
    EXPECT_TRUE(started.Image1->HoldsBitmap());
}

// The names the save dialog's list shows of the folder it is in; none while
// it still shows another.
QStringList ShownNames(const QFileDialog& dialog) {
    QStringList names;
    const auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    // An empty result means "not yet" as well as "nothing there", so callers have to poll. The
    // object name belongs to Qt's own dialog widgets; where they are absent the result stays
    // empty.
    if (list == nullptr || list->model() == nullptr ||
        list->rootIndex().data(QFileSystemModel::FilePathRole).toString() != dialog.directory().absolutePath())
        return names;
    // The model reads the folder in the background, so an early call may see only some of the
    // rows.
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
        names << list->model()->index(row, 0, list->rootIndex()).data().toString();
    return names;
}

// Works in a folder for its lifetime, then goes back.
class InFolder {
public:
    // The old folder is kept as an open descriptor, so the way back needs no path. The current
    // folder belongs to the whole process, and relative paths everywhere follow it meanwhile.
    explicit InFolder(const QByteArray& folder) : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        EXPECT_EQ(::chdir(folder.constData()), 0);
    }
    ~InFolder() {
        EXPECT_EQ(::fchdir(previous_), 0);
        ::close(previous_);
    }
    // A copy would go back and close the same descriptor a second time.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    int previous_;
};

// The dialog cannot be given such a folder by name: it opens in it all the
// same, the icon goes there, and the status line gives the full path.
TEST_F(WindowCommands, ASaveFromACurrentFolderWhoseNameIsNotUtf8OpensAndSavesThere) {
    const QByteArray folder = QFile::encodeName(dir.path()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    // The temporary folder cannot remove a name it cannot decode: this one goes by its bytes.
    const std::unique_ptr<const QByteArray, void (*)(const QByteArray*)> removed(&folder, [](const QByteArray* made) {
        // rmdir() removes only an empty folder, so every file the test makes in it has to be
        // listed here.
        for (const char* name : {"/marker.ico", "/korvanix.ico", "/second.ico"})
            ::unlink((*made + name).constData());
        ::rmdir(made->constData());
    });
    // A failed open gives -1, which close() refuses, so the one check covers both calls. The name
    // ends in .ico to pass the dialog's filter.
    ASSERT_EQ(::close(::open((folder + "/marker.ico").constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644)), 0);
    // Declared after the remover, so it is destroyed first: the process leaves the folder before
    // the folder is deleted.
    const InFolder inside(folder);
    form.ShellTreeView1Change(WriteSample("sample.bmp"));
    ASSERT_TRUE(WaitForLoad(form));
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);

    // The first round accepts the proposed name untouched; the second types a name without
    // extension and expects second.ico.
    for (const char* name : {"korvanix.ico", "second"}) {
        SCOPED_TRACE(name);
        QStringList listed;
        // The wait's result is dropped on purpose: the dialog must be closed even when the marker
        // never appears, or the click would not return. The names last seen stay in listed, and
        // the check after the save reports them.
        SaveWith([&](SaveIconDialog& dialog) {
            // The folder's entries arrive from the dialog's own reader.
            static_cast<void>(
                QTest::qWaitFor([&] { return (listed = ShownNames(dialog)).contains("marker.ico"); }, 10000));
            if (std::string(name) != "korvanix.ico")  // else the proposed name; typed as a user types it
                dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromLatin1(name));
            static_cast<QDialog&>(dialog).accept();
        });
        EXPECT_TRUE(listed.contains("marker.ico")) << listed.join(u',').toStdString();
        const QString saved = std::string(name) == "korvanix.ico" ? "korvanix.ico" : "second.ico";
        EXPECT_EQ(::access((folder + "/" + saved.toLatin1()).constData(), F_OK), 0);
        EXPECT_EQ(form.StatusText().toStdString(),
                  ("Icon: " + dir.path() + "/caf\uFFFD/" + saved + " Saved").toStdString());
    }
}

TEST(WindowFirstShow, LoadsTheCommandLineBitmapOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("start.bmp");
    WriteBmp24(path, 16, 16, [](int, int) { return 0x123456u; });
    // Unit1State() is not tied to one form, so a path left by an earlier test in the same process
    // would spoil the check below that it stays empty.
    Unit1State().SourcePath.clear();

    TForm1 form;
    form.SetCommandLineArgument(path);
    EXPECT_FALSE(form.Image1->HoldsBitmap());
    form.show();
    EXPECT_TRUE(form.Image1->HoldsBitmap());
    EXPECT_EQ(form.Image1->Rendered().size(), QSize(186, 186));
    EXPECT_EQ(form.BitBtn1->Glyph(), form.ImageList1[0]);
    // Unlike a tree load, the load at first show leaves the status line and the source path alone
    // and does not set IconReady, although the bitmap counts as loaded.
    EXPECT_EQ(form.StatusText(), "No bitmap image selected");
    EXPECT_EQ(Unit1State().BitmapLoaded, 1);
    EXPECT_EQ(Unit1State().IconReady, 0);
    EXPECT_TRUE(Unit1State().SourcePath.isEmpty());

    // Showing again does not load again.
    form.SetCommandLineArgument(dir.filePath("missing.bmp"));
    // The argument now names a file that does not exist, so a second load could not succeed
    // unnoticed.
    form.hide();
    EXPECT_NO_THROW(form.show());
}

}  // namespace
}  // namespace korvanix::test
