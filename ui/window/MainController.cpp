/*
 * Turns window events into changes of the module state and calls on the view. A tree pick starts a
 * read and sets loading_; until that read ends, Convert, size changes and Save queue themselves in
 * waiting_ and return. LoadEnded then clears the flag and runs the queue in order. Clear All drops
 * both the read and the queue.
 */
#include "ui/window/MainController.h"

#include <iterator>

#include "convert/icon/IconSizes.h"

namespace korvanix {

namespace {
constexpr int kDefaultSize = 32;
// Clear All selects this index and sets kDefaultSize separately, so the two must stand for the
// same size.
constexpr int kDefaultSizeIndex = 1;
}  // namespace

int IconSizeForIndex(int index) {
    // An index of -1, nothing selected, also ends here; ComboBox1Change takes the 0 as "keep the
    // present size".
    if (index < 0 || index >= static_cast<int>(std::size(kIconSides)))
        return 0;
    return kIconSides[std::size_t(index)];
}

MainController::MainController(MainView& view, ModuleState& state) : view_(view), state_(state) {}

void MainController::FormCreate() {
    view_.ClearSourceView();
    view_.SetGlyph(GlyphButton::BitBtn1, kGlyphConvertIdle);
    view_.SetGlyph(GlyphButton::BitBtn3, kGlyphSaveIdle);
    state_.BitmapLoaded = 0;
    state_.IconReady = 0;
    state_.IconWidth = kDefaultSize;
    state_.IconHeight = kDefaultSize;
}

void MainController::FormShow(const QString& firstArgument) {
    if (firstArgument.isEmpty())
        return;
    // Loading comes first because it raises on failure: the glyph and the flag then stay as they
    // were.
    view_.LoadSourceView(firstArgument);
    view_.SetGlyph(GlyphButton::BitBtn1, kGlyphConvertActive);
    state_.BitmapLoaded = 1;
}

// The newest pick wins: a pick while another bitmap is read leaves that
// read unseen, and the commands waiting for it wait for this one.
void MainController::ShellTreeView1Change(const QString& path) {
    state_.SourcePath = path;
    view_.ClearSourceView();
    loading_ = true;
    try {
        view_.StartLoadingSourceView(state_.SourcePath, [this](bool loaded) { LoadEnded(loaded); });
    } catch (...) {
        // The read never started, so no callback will come. Without this call loading_ would stay
        // set and later commands would wait for nothing.
        LoadEnded(false);
        throw;
    }
}

void MainController::LoadEnded(bool loaded) {
    loading_ = false;
    if (loaded) {
        view_.SetGlyph(GlyphButton::BitBtn1, kGlyphConvertActive);
        state_.BitmapLoaded = 1;
        state_.IconReady = 1;
        view_.SetStatusText("Image: " + state_.SourcePath + " Loaded");
    }
    // loading_ is tested again each round, because a handler that opens a modal box lets events in
    // and a new pick may begin; the rest of the queue then waits for that read.
    while (!loading_ && !waiting_.empty()) {
        const Handler handler = waiting_.front();
        // Removed before it runs, so that a nested LoadEnded or a Clear All during the handler
        // finds only the commands still to come.
        waiting_.pop_front();
        view_.RunAsHandler([this, handler] { (this->*handler)(); });
    }
}

bool MainController::WaitsForLoad(Handler handler) {
    // The handler is later run again from its start; it passes this test then, as loading_ is
    // false.
    if (loading_)
        waiting_.push_back(handler);
    return loading_;
}

void MainController::ConvertIntoTargetView() {
    const TIcon icon = view_.ConvertSourceView(state_.IconWidth, state_.IconHeight);
    view_.PutIconIntoTargetView(icon);
}

void MainController::BitBtn1Click() {
    if (WaitsForLoad(&MainController::BitBtn1Click))
        return;
    if (state_.BitmapLoaded == 0) {
        view_.ShowErrorBox(kNoBitmapToConvert);
        view_.SetStatusText(kNoBitmapToConvert);
        return;
    }
    ConvertIntoTargetView();
    view_.SetGlyph(GlyphButton::BitBtn3, kGlyphSaveActive);
    view_.SetStatusText("Image converted successfully !");
    state_.IconReady = 1;
}

void MainController::ComboBox1Change() {
    if (WaitsForLoad(&MainController::ComboBox1Change))
        return;
    const int size = IconSizeForIndex(view_.SelectedSizeIndex());
    if (size != 0) {
        view_.ResizeIconFrame(size);
        state_.IconHeight = size;
        state_.IconWidth = size;
        // A ready icon is made afresh from the source bitmap, not scaled from the old icon.
        if (state_.IconReady == 1)
            ConvertIntoTargetView();
    }
    view_.SetStatusText("Selected icon size: " + QString::number(state_.IconHeight) + "x" +
                        QString::number(state_.IconWidth));
}

// Clear All undoes what a read and the commands waiting for it would show:
// the read is left unseen and they are dropped.
void MainController::BitBtn2Click() {
    // Clearing the source view keeps the read's callback from running, so LoadEnded will not reset
    // the flag; it has to be done here.
    loading_ = false;
    waiting_.clear();
    view_.ClearSourceView();
    view_.ClearTargetView();
    view_.RepaintViewsNow();
    state_.BitmapLoaded = 0;
    state_.IconReady = 0;
    view_.SetGlyph(GlyphButton::BitBtn1, kGlyphConvertIdle);
    view_.SetGlyph(GlyphButton::BitBtn3, kGlyphSaveIdle);
    // A change event would run ComboBox1Change in the middle of the clearing, so the frame and the
    // sizes are set by hand below.
    view_.SelectSizeItemSilently(kDefaultSizeIndex);
    view_.ResizeIconFrame(kDefaultSize);
    state_.IconHeight = kDefaultSize;
    state_.IconWidth = kDefaultSize;
    view_.SetStatusText("All fields are clear, no image selected ");
}

void MainController::SaveIcon1Click() {
    if (WaitsForLoad(&MainController::SaveIcon1Click))
        return;
    if (state_.IconReady == 0) {
        view_.ShowErrorBox(kConvertFirst);
        return;
    }
    const SaveAnswer answer = view_.AskSaveFileName();
    if (!answer.confirmed || answer.fileName.isEmpty())
        return;
    // A failed write raises here, so the status line does not claim a save.
    view_.WriteTargetIcon(answer.fileName);
    view_.SetStatusText("Icon: " + answer.fileName + " Saved");
}

void MainController::Exit1Click() {
    view_.CloseMainWindow();
}

void MainController::About1Click() {
    view_.ShowAboutModal();
}

}  // namespace korvanix
