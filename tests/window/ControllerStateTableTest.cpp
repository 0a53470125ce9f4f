// Every event of the main window from each of its states, on a fake window:
// the module state, the views, the glyphs, the size list, the status line and
// the boxes afterwards, including the rows where loading, converting or
// writing fails part-way.
#include <optional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "failure/Failure.h"
#include "tests/window/FakeMainView.h"
#include "ui/window/MainController.h"

namespace korvanix::test {
namespace {

// Declaration order matters: Reach compares with >=, so Ready, Converted and Converted48 build on
// one another's steps. Loaded sits below Ready because it is reached by another route and shares
// only FormCreate with them.
enum class Start { Empty, Loaded, Ready, Converted, Converted48 };
// An enumerator added here also needs a label in Name, a case in Perform and at least one row in
// Rows; without a row it is never run.
enum class Event {
    CommandLine,
    CommandLineEmpty,
    CommandLineBroken,
    Tree,
    TreeBroken,
    Convert,
    ConvertFails,
    Pick16,
    Pick64,
    Pick32ConvertFails,
    TypeText,
    ClearAll,
    Save,
    SaveCancelled,
    SaveEmptyName,
    SaveWriteFails,
    Exit,
    About
};

// The label becomes part of a googletest parameter name, which may hold only letters, digits and
// underscores. The "?" after the switch is for a value outside the enumeration.
const char* Name(Start s) {
    switch (s) {
        case Start::Empty:
            return "Empty";
        case Start::Loaded:
            return "Loaded";
        case Start::Ready:
            return "Ready";
        case Start::Converted:
            return "Converted";
        case Start::Converted48:
            return "Converted48";
    }
    return "?";
}

const char* Name(Event e) {
    switch (e) {
        case Event::CommandLine:
            return "CommandLine";
        case Event::CommandLineEmpty:
            return "CommandLineEmpty";
        case Event::CommandLineBroken:
            return "CommandLineBroken";
        case Event::Tree:
            return "Tree";
        case Event::TreeBroken:
            return "TreeBroken";
        case Event::Convert:
            return "Convert";
        case Event::ConvertFails:
            return "ConvertFails";
        case Event::Pick16:
            return "Pick16";
        case Event::Pick64:
            return "Pick64";
        case Event::Pick32ConvertFails:
            return "Pick32ConvertFails";
        case Event::TypeText:
            return "TypeText";
        case Event::ClearAll:
            return "ClearAll";
        case Event::Save:
            return "Save";
        case Event::SaveCancelled:
            return "SaveCancelled";
        case Event::SaveEmptyName:
            return "SaveEmptyName";
        case Event::SaveWriteFails:
            return "SaveWriteFails";
        case Event::Exit:
            return "Exit";
        case Event::About:
            return "About";
    }
    return "?";
}

// Everything a user or the program can observe.
struct Snapshot {
    // Observe fills these fields by position. Swapping two neighbouring ints here, or adding one
    // in the middle, still compiles but pairs values with the wrong names, so change both places
    // together.
    int bitmapLoaded = 0;
    int iconReady = 0;
    int iconWidth = 0;
    int iconHeight = 0;
    QString sourcePath;
    QString sourceView;
    int targetIcon = 0;
    int viewSize = 0;
    int frameSize = 0;
    int glyph1 = 0;
    int glyph3 = 0;
    int sizeIndex = 0;
    QString status;
    QStringList errorBoxes;
    QString writtenFile;
    bool closed = false;
    int aboutShown = 0;

    // Being defaulted, it compares all members, so a new field takes part in the table's check
    // without further code.
    bool operator==(const Snapshot&) const = default;
};

// googletest finds this by argument-dependent lookup when an EXPECT_EQ on two snapshots fails. A
// field left out here could make two different snapshots print alike.
void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << "{loaded " << s.bitmapLoaded << ", ready " << s.iconReady << ", size " << s.iconWidth << "x" << s.iconHeight
        << ", path '" << s.sourcePath.toStdString() << "', source '" << s.sourceView.toStdString() << "', target "
        << s.targetIcon << ", view " << s.viewSize << ", frame " << s.frameSize << ", glyphs " << s.glyph1 << "/"
        << s.glyph3 << ", index " << s.sizeIndex << ", status '" << s.status.toStdString() << "', boxes ["
        << s.errorBoxes.join("|").toStdString() << "], written '" << s.writtenFile.toStdString() << "', closed "
        << s.closed << ", about " << s.aboutShown << "}";
}

// The fields an event changes; the others must keep their values.
struct Changes {
    // An unset optional means "as before the event", which differs from a set 0 or empty string.
    // The single size stands for both width and height.
    std::optional<int> loaded, ready, size, target, view, frame, glyph1, glyph3, index;
    std::optional<QString> path, source, status;
    // These last four are not optional: Applied writes them in any case, so leaving them out of a
    // row means "no box, nothing written, not closed, no about box". That works because Reach ends
    // with all four at their defaults.
    QStringList boxes;
    QString written;
    bool closed = false;
    int about = 0;
};

// Works on its own copy of the snapshot, so the caller's "before" stays intact. The result is the
// complete expected snapshot, which makes an unlisted side effect fail the comparison too.
Snapshot Applied(Snapshot s, const Changes& c) {
    if (c.loaded)
        s.bitmapLoaded = *c.loaded;
    if (c.ready)
        s.iconReady = *c.ready;
    if (c.size)
        s.iconWidth = s.iconHeight = *c.size;
    if (c.target)
        s.targetIcon = *c.target;
    if (c.view)
        s.viewSize = *c.view;
    if (c.frame)
        s.frameSize = *c.frame;
    if (c.glyph1)
        s.glyph1 = *c.glyph1;
    if (c.glyph3)
        s.glyph3 = *c.glyph3;
    if (c.index)
        s.sizeIndex = *c.index;
    if (c.path)
        s.sourcePath = *c.path;
    if (c.source)
        s.sourceView = *c.source;
    if (c.status)
        s.status = *c.status;
    // Assigned without a test, unlike the fields above: a box that the row does not name must not
    // be there.
    s.errorBoxes = c.boxes;
    s.writtenFile = c.written;
    s.closed = c.closed;
    s.aboutShown = c.about;
    return s;
}

struct Row {
    Start start;
    Event event;
    Changes changes;
    // True when Perform must end in an Exception. The changes are still checked afterwards, so
    // they describe what the handler left behind when it failed.
    bool raises = false;
};

// Gives googletest a readable parameter in failure output, such as "Ready + Save", in place of the
// raw bytes of the row.
std::ostream& operator<<(std::ostream& os, const Row& row) {
    return os << Name(row.start) << " + " << Name(row.event);
}

// These strings must stay above the Changes constants that use them: namespace-scope objects of
// one source file are initialised in order of definition.
const QString kConverted = "Image converted successfully !";
const QString kCleared = "All fields are clear, no image selected ";
const QString kOut = "/tmp/out.ico";

// Expected outcome of choosing a size. Resized(16, 0, 16) gives size, view, frame and target 16,
// index 0 and the status "Selected icon size: 16x16", since arg replaces both %1 markers. Without
// a target the icon view must stay as it was, which is the case when no icon is ready.
Changes Resized(int n, int index, std::optional<int> target = std::nullopt) {
    Changes c{.size = n, .target = target, .view = n, .frame = n, .index = index};
    c.status = QString("Selected icon size: %1x%1").arg(n);
    return c;
}

// Size 32 and index 1 belong together, as in Pick32ConvertFails. The path is not listed, so
// SourcePath must survive the clearing although the source view is emptied.
const Changes kClearAll{.loaded = 0,
                        .ready = 0,
                        .size = 32,
                        .target = 0,
                        .view = 32,
                        .frame = 32,
                        .glyph1 = 2,
                        .glyph3 = 3,
                        .index = 1,
                        .source = "",
                        .status = kCleared};
// The target is not listed: an icon already shown stays when another bitmap is picked. From
// Converted, the target view still holds 32 after b.bmp has loaded.
const Changes kTreeLoad{
    .loaded = 1, .ready = 1, .glyph1 = 0, .path = "b.bmp", .source = "b.bmp", .status = "Image: b.bmp Loaded"};
// The new path is recorded and the source view emptied, while the loaded and ready flags, the
// glyphs and the status line keep their earlier values.
const Changes kTreeBroken{.path = "bad.bmp", .source = ""};
const Changes kConvertRefused{.status = "No bitmap image to convert !", .boxes = {"No bitmap image to convert !"}};
// In contrast to the refused conversion, the status line is left alone.
const Changes kSaveRefused{.boxes = {"Convert a bitmap to icon first !"}};
const Changes kSaved{.status = "Icon: /tmp/out.ico Saved", .written = kOut};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    const std::vector<Start> all = {Start::Empty, Start::Loaded, Start::Ready, Start::Converted, Start::Converted48};
    // Pushes one row per start state with the same expectation, so states may share a call only if
    // the event changes them alike.
    auto add = [&rows](std::vector<Start> starts, Event event, Changes changes, bool raises = false) {
        for (Start start : starts)
            rows.push_back({start, event, changes, raises});
    };

    // A load at start-up is quieter than one from the tree: it does not set IconReady, SourcePath
    // or the status line. This is what separates Loaded from Ready.
    add({Start::Empty}, Event::CommandLine, {.loaded = 1, .glyph1 = 0, .source = "c.bmp"});
    add({Start::Empty}, Event::CommandLineEmpty, {});
    add({Start::Empty}, Event::CommandLineBroken, {}, true);

    add(all, Event::Tree, kTreeLoad);
    add(all, Event::TreeBroken, kTreeBroken, true);

    add({Start::Empty}, Event::Convert, kConvertRefused);
    // From Loaded the flag goes from 0 to 1. The next two calls omit it because the tree load has
    // already set it.
    add({Start::Loaded}, Event::Convert, {.ready = 1, .target = 32, .glyph3 = 4, .status = kConverted});
    add({Start::Ready, Start::Converted}, Event::Convert, {.target = 32, .glyph3 = 4, .status = kConverted});
    // The conversion uses the size in force, here the 48 picked in Reach, not the initial 32.
    add({Start::Converted48}, Event::Convert, {.target = 48, .glyph3 = 4, .status = kConverted});
    // With no bitmap the refusal comes before the conversion, so the failure switch has no effect
    // and nothing is raised.
    add({Start::Empty}, Event::ConvertFails, kConvertRefused);
    add({Start::Loaded, Start::Ready, Start::Converted, Start::Converted48}, Event::ConvertFails, {}, true);

    add({Start::Empty, Start::Loaded}, Event::Pick16, Resized(16, 0));
    // A ready picture is converted again at once. From Ready the target goes from 0 to 16 without
    // the convert button, and glyph3 keeps its value.
    add({Start::Ready, Start::Converted, Start::Converted48}, Event::Pick16, Resized(16, 0, 16));
    add({Start::Empty, Start::Loaded}, Event::Pick64, Resized(64, 3));
    add({Start::Ready, Start::Converted, Start::Converted48}, Event::Pick64, Resized(64, 3, 64));
    // A failed conversion at the new size leaves the size in force and the status line as it was.
    add({Start::Empty, Start::Loaded}, Event::Pick32ConvertFails, Resized(32, 1));
    // From Converted48 the size, view and frame become 32 while the target stays 48, because the
    // failure comes before the new icon is put in. From Ready, 32 was already in force, yet
    // picking it still converts.
    add({Start::Ready, Start::Converted, Start::Converted48}, Event::Pick32ConvertFails,
        {.size = 32, .view = 32, .frame = 32, .index = 1}, true);
    // Typed text matches no list item, hence index -1. The size in force is announced again and no
    // conversion follows: from Ready the target must remain 0.
    add({Start::Empty, Start::Loaded, Start::Ready, Start::Converted}, Event::TypeText,
        {.index = -1, .status = "Selected icon size: 32x32"});
    add({Start::Converted48}, Event::TypeText, {.index = -1, .status = "Selected icon size: 48x48"});

    add(all, Event::ClearAll, kClearAll);

    add({Start::Empty, Start::Loaded}, Event::Save, kSaveRefused);
    add({Start::Ready}, Event::Save, {}, true);  // a tree load leaves no icon to write
    add({Start::Converted, Start::Converted48}, Event::Save, kSaved);
    // The refusal depends on IconReady and comes whatever the dialog would answer.
    add({Start::Empty, Start::Loaded}, Event::SaveCancelled, kSaveRefused);
    // Ready does not raise here, unlike its Save row: after a cancelled dialog no write is
    // attempted.
    add({Start::Ready, Start::Converted, Start::Converted48}, Event::SaveCancelled, {});
    // An accepted dialog with an empty name ends quietly, with nothing written and the status
    // unchanged.
    add({Start::Converted}, Event::SaveEmptyName, {});
    // A failed write must not announce "Saved", so the status line keeps the text it had.
    add({Start::Converted, Start::Converted48}, Event::SaveWriteFails, {}, true);

    add(all, Event::Exit, {.closed = true});
    add(all, Event::About, {.about = 1});
    return rows;
}

class ControllerStateTable : public ::testing::TestWithParam<Row> {
protected:
    // Brings a fresh window to the start state through the controller's own handlers, not by
    // setting fields. Converted48, for example, runs FormCreate, loads a.bmp, converts at 32, then
    // picks index 2, which converts again at 48.
    void Reach(Start start) {
        controller_.FormCreate();
        if (start == Start::Loaded)
            controller_.FormShow("start.bmp");
        if (start >= Start::Ready)
            controller_.ShellTreeView1Change("a.bmp");
        if (start >= Start::Converted)
            controller_.BitBtn1Click();
        if (start == Start::Converted48) {
            view_.sizeIndex = 2;
            controller_.ComboBox1Change();
        }
        // Applied expects exactly the boxes of the row, so one left over from the setup would
        // count against the event.
        view_.errorBoxes.clear();
    }

    void Perform(Event event) {
        switch (event) {
            case Event::CommandLine:
                controller_.FormShow("c.bmp");
                break;
            case Event::CommandLineEmpty:
                controller_.FormShow("");
                break;
            case Event::CommandLineBroken:
                controller_.FormShow("bad.bmp");
                break;
            case Event::Tree:
                controller_.ShellTreeView1Change("b.bmp");
                break;
            case Event::TreeBroken:
                controller_.ShellTreeView1Change("bad.bmp");
                break;
            case Event::Convert:
                controller_.BitBtn1Click();
                break;
            case Event::ConvertFails:
                // Set here and not before Reach, because the Converted states need a working
                // conversion to be reached.
                view_.convertFails = true;
                controller_.BitBtn1Click();
                break;
            case Event::Pick16:
                PickSize(0);
                break;
            case Event::Pick64:
                PickSize(3);
                break;
            case Event::Pick32ConvertFails:
                view_.convertFails = true;
                PickSize(1);
                break;
            case Event::TypeText:
                PickSize(-1);
                break;
            case Event::ClearAll:
                controller_.BitBtn2Click();
                break;
            case Event::Save:
                Save({true, kOut});
                break;
            case Event::SaveCancelled:
                // The answer carries a usable name on purpose: the refusal flag alone has to
                // prevent the write.
                Save({false, kOut});
                break;
            case Event::SaveEmptyName:
                Save({true, ""});
                break;
            case Event::SaveWriteFails:
                view_.writeFails = true;
                Save({true, kOut});
                break;
            case Event::Exit:
                controller_.Exit1Click();
                break;
            case Event::About:
                controller_.About1Click();
                break;
        }
    }

    // The index goes in first because the fake answers SelectedSizeIndex from this field when the
    // handler asks. An index of -1 stands for text that is not in the list.
    void PickSize(int index) {
        view_.sizeIndex = index;
        controller_.ComboBox1Change();
    }

    void Save(const SaveAnswer& answer) {
        view_.saveAnswer = answer;
        controller_.SaveIcon1Click();
    }

    // Reads the module state and the fake window into one value. The order must follow the fields
    // of Snapshot.
    Snapshot Observe() const {
        return {state_.BitmapLoaded, state_.IconReady, state_.IconWidth, state_.IconHeight, state_.SourcePath,
                view_.sourceView,    view_.targetIcon, view_.viewSize,   view_.frameSize,   view_.glyph1,
                view_.glyph3,        view_.sizeIndex,  view_.status,     view_.errorBoxes,  view_.writtenFile,
                view_.closed,        view_.aboutShown};
    }

    FakeMainView view_;
    ModuleState state_;
    // Must stay below view_ and state_: members are initialised in declaration order, and this one
    // is built from both.
    MainController controller_{view_, state_};
};

TEST_P(ControllerStateTable, EventLeavesExpectedWindowAndState) {
    const Row& row = GetParam();
    view_.brokenPaths = {"bad.bmp"};
    Reach(row.start);
    // Taken after the setup, so a row needs to list only the differences its event makes.
    const Snapshot before = Observe();

    if (row.raises) {
        // Accepts any failure derived from Exception; the table does not tell the kinds apart.
        EXPECT_THROW(Perform(row.event), Exception);
    } else {
        EXPECT_NO_THROW(Perform(row.event));
    }

    EXPECT_EQ(Observe(), Applied(before, row.changes));
    // Two rules that hold after all rows, failed events included: the icon size is square, and an
    // icon is never ready without a loaded bitmap.
    EXPECT_EQ(state_.IconWidth, state_.IconHeight);
    if (state_.IconReady == 1) {
        EXPECT_EQ(state_.BitmapLoaded, 1);
    }
}

// The generated names, such as Converted48_Save, must be unique within the suite, so a pair of
// start and event may appear in Rows only once.
INSTANTIATE_TEST_SUITE_P(EachEventFromEachState, ControllerStateTable, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& tested) {
                             return std::string(Name(tested.param.start)) + "_" + Name(tested.param.event);
                         });

// What single handlers leave on the window, beyond the state table.
class ControllerShows : public ::testing::Test {
protected:
    // Nothing is prepared here: each test calls FormCreate itself, which lets the first one set up
    // leftovers beforehand.
    FakeMainView view_;
    ModuleState state_;
    MainController controller_{view_, state_};
};

TEST_F(ControllerShows, TheStartStateAfterFormCreate) {
    // Values unlike the start state, so that the checks below on flags and size can pass only if
    // FormCreate resets them.
    state_ = {"kept.bmp", 1, 1, 64, 64};
    view_.sourceView = "/left/over.bmp";
    controller_.FormCreate();
    EXPECT_TRUE(view_.sourceView.isEmpty());
    EXPECT_EQ(view_.glyph1, 2);
    EXPECT_EQ(view_.glyph3, 3);
    EXPECT_EQ(state_.BitmapLoaded, 0);
    EXPECT_EQ(state_.IconReady, 0);
    EXPECT_EQ(state_.IconWidth, 32);
    EXPECT_EQ(state_.IconHeight, 32);
    EXPECT_EQ(view_.status, "No bitmap image selected");
}

TEST_F(ControllerShows, TheRefusalOfConvertInTheStatusLineOnlyOnceTheBoxIsClosed) {
    controller_.FormCreate();
    controller_.BitBtn1Click();
    // The fake notes the status line at the moment the box opens. The old text here and the new
    // one below prove the order: box first, status afterwards.
    EXPECT_EQ(view_.statusWhenBoxShown, "No bitmap image selected");
    EXPECT_EQ(view_.status, "No bitmap image to convert !");
}

TEST_F(ControllerShows, APickedBrokenBitmapAsAnEmptySourceViewWithThePathKept) {
    controller_.FormCreate();
    controller_.ShellTreeView1Change("/pictures/good.bmp");
    view_.brokenPaths = {"/pictures/broken.bmp"};
    EXPECT_THROW(controller_.ShellTreeView1Change("/pictures/broken.bmp"), EInvalidGraphic);
    EXPECT_EQ(state_.SourcePath, "/pictures/broken.bmp");
    EXPECT_TRUE(view_.sourceView.isEmpty());
    // The status line still names the last good bitmap, although SourcePath already holds the
    // broken one.
    EXPECT_EQ(view_.status, "Image: /pictures/good.bmp Loaded");
}

TEST_F(ControllerShows, BothViewsEmptyAtTheRepaintOfClearAll) {
    controller_.FormCreate();
    controller_.ShellTreeView1Change("/pictures/a.bmp");
    controller_.BitBtn1Click();
    controller_.BitBtn2Click();
    // The fake starts with "never" and -1 in these two fields, so the checks also fail if no
    // repaint takes place. Clearing a view after the repaint would show up here as well, since the
    // fake copies both views at that moment.
    EXPECT_TRUE(view_.sourceWhenRepainted.isEmpty());
    EXPECT_EQ(view_.targetWhenRepainted, 0);
}

}  // namespace
}  // namespace korvanix::test
