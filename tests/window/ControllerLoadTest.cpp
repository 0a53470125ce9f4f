// A picked bitmap is read away from the window thread: what the controller
// does while the read runs and when it ends, on a fake window that holds each
// read until the test ends it. The newest pick wins, nothing shows from a
// read left behind, and commands given meanwhile run once the read has ended,
// as they would have after a read on the window thread.
#include <gtest/gtest.h>

#include "tests/window/FakeMainView.h"
#include "ui/window/MainController.h"

namespace korvanix::test {
namespace {

class ControllerLoad : public ::testing::Test {
protected:
    ControllerLoad() {
        view_.holdLoads = true;
        view_.brokenPaths = {"/p/bad.bmp"};
        controller_.FormCreate();
    }

    FakeMainView view_;
    ModuleState state_;
    MainController controller_{view_, state_};
};

TEST_F(ControllerLoad, ShowsNothingUntilTheReadHasEnded) {
    controller_.ShellTreeView1Change("/p/a.bmp");
    EXPECT_TRUE(controller_.Loading());
    EXPECT_EQ(state_.SourcePath, "/p/a.bmp");
    EXPECT_EQ(state_.BitmapLoaded, 0);
    EXPECT_EQ(view_.status, "No bitmap image selected");
    EXPECT_EQ(view_.glyph1, kGlyphConvertIdle);

    view_.FinishLoad(0);
    EXPECT_FALSE(controller_.Loading());
    EXPECT_EQ(view_.sourceView, "/p/a.bmp");
    EXPECT_EQ(state_.BitmapLoaded, 1);
    EXPECT_EQ(state_.IconReady, 1);
    EXPECT_EQ(view_.glyph1, kGlyphConvertActive);
    EXPECT_EQ(view_.status, "Image: /p/a.bmp Loaded");
}

TEST_F(ControllerLoad, TheNewestPickWinsWhicheverReadEndsFirst) {
    for (const bool olderEndsFirst : {true, false}) {
        SCOPED_TRACE(olderEndsFirst ? "older read ends first" : "newer read ends first");
        view_.heldLoads.clear();
        controller_.ShellTreeView1Change("/p/a.bmp");
        controller_.ShellTreeView1Change("/p/b.bmp");
        view_.FinishLoad(olderEndsFirst ? 0 : 1);
        view_.FinishLoad(olderEndsFirst ? 1 : 0);
        EXPECT_FALSE(controller_.Loading());
        EXPECT_EQ(view_.sourceView, "/p/b.bmp");
        EXPECT_EQ(state_.SourcePath, "/p/b.bmp");
        EXPECT_EQ(view_.status, "Image: /p/b.bmp Loaded");
    }
}

TEST_F(ControllerLoad, AFailedReadKeepsTheStateAndIsReportedOnce) {
    controller_.ShellTreeView1Change("/p/a.bmp");
    view_.FinishLoad(0);
    controller_.ShellTreeView1Change("/p/bad.bmp");
    view_.FinishLoad(1);
    EXPECT_FALSE(controller_.Loading());
    EXPECT_EQ(view_.reportedFailures, QStringList{"Bitmap image is not valid"});
    EXPECT_EQ(state_.SourcePath, "/p/bad.bmp");
    EXPECT_TRUE(view_.sourceView.isEmpty());
    EXPECT_EQ(state_.BitmapLoaded, 1);
    EXPECT_EQ(state_.IconReady, 1);
    EXPECT_EQ(view_.status, "Image: /p/a.bmp Loaded");
}

// Convert, a size pick and Save given during the read run after it, in
// their order, on the bitmap it read (or on the empty view a failed read
// leaves, as after a failed read on the window thread).
TEST_F(ControllerLoad, CommandsGivenMeanwhileRunInOrderOnceTheReadHasEnded) {
    for (const char* path : {"/p/a.bmp", "/p/bad.bmp"}) {
        SCOPED_TRACE(path);
        view_.heldLoads.clear();
        view_.targetIcon = 0;
        view_.writtenFile.clear();
        controller_.ShellTreeView1Change(path);
        const std::size_t load = view_.heldLoads.size() - 1;
        controller_.BitBtn1Click();
        view_.sizeIndex = 2;
        controller_.ComboBox1Change();
        view_.saveAnswer = {true, "/out/i.ico"};
        controller_.SaveIcon1Click();
        EXPECT_EQ(view_.targetIcon, 0) << "nothing converted before the read ends";
        EXPECT_TRUE(view_.writtenFile.isEmpty());

        view_.FinishLoad(load);
        EXPECT_EQ(view_.targetIcon, 48);
        EXPECT_EQ(view_.glyph3, kGlyphSaveActive);
        EXPECT_EQ(view_.writtenFile, "/out/i.ico");
        EXPECT_EQ(view_.writtenIcon, 48);
        EXPECT_EQ(view_.status, "Icon: /out/i.ico Saved");
    }
}

TEST_F(ControllerLoad, ClearAllLeavesTheReadAndTheCommandsWaitingForItUnseen) {
    controller_.ShellTreeView1Change("/p/a.bmp");
    controller_.BitBtn1Click();
    controller_.BitBtn2Click();
    EXPECT_FALSE(controller_.Loading());
    view_.FinishLoad(0);
    EXPECT_TRUE(view_.sourceView.isEmpty());
    EXPECT_EQ(view_.targetIcon, 0);
    EXPECT_EQ(state_.BitmapLoaded, 0);
    EXPECT_EQ(state_.IconReady, 0);
    EXPECT_EQ(view_.status, "All fields are clear, no image selected ");

    // The next pick loads as usual, and no command from before runs then.
    controller_.ShellTreeView1Change("/p/b.bmp");
    view_.FinishLoad(1);
    EXPECT_EQ(view_.status, "Image: /p/b.bmp Loaded");
    EXPECT_EQ(view_.targetIcon, 0);
}

TEST_F(ControllerLoad, AFailingCommandRunAfterTheReadIsReportedAndTheNextOneStillRuns) {
    controller_.ShellTreeView1Change("/p/a.bmp");
    view_.convertFails = true;
    controller_.BitBtn1Click();
    view_.saveAnswer = {true, "/out/i.ico"};
    controller_.SaveIcon1Click();
    view_.FinishLoad(0);
    // Convert fails; Save then finds the target view empty, as a tree load leaves it.
    EXPECT_EQ(view_.reportedFailures, QStringList({"Out of system resources", "Icon image is not valid"}));
    EXPECT_EQ(view_.status, "Image: /p/a.bmp Loaded");
}

}  // namespace
}  // namespace korvanix::test
