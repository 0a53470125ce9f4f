#include "ui/window/MainController.h"

#include <iterator>

namespace korvanix {

namespace {
constexpr int kSizes[] = {16, 32, 48, 64};
constexpr int kDefaultSize = 32;
constexpr int kDefaultSizeIndex = 1;
}  // namespace

int IconSizeForIndex(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kSizes)))
        return 0;
    return kSizes[index];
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
    view_.LoadSourceView(firstArgument);
    view_.SetGlyph(GlyphButton::BitBtn1, kGlyphConvertActive);
    state_.BitmapLoaded = 1;
}

void MainController::ShellTreeView1Change(const QString& path) {
    state_.SourcePath = path;
    view_.ClearSourceView();
    view_.LoadSourceView(state_.SourcePath);
    view_.SetGlyph(GlyphButton::BitBtn1, kGlyphConvertActive);
    state_.BitmapLoaded = 1;
    state_.IconReady = 1;
    view_.SetStatusText("Image: " + state_.SourcePath + " Loaded");
}

void MainController::ConvertIntoTargetView() {
    const TIcon icon = view_.ConvertSourceView(state_.IconWidth, state_.IconHeight);
    view_.PutIconIntoTargetView(icon);
}

void MainController::BitBtn1Click() {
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
    const int size = IconSizeForIndex(view_.SelectedSizeIndex());
    if (size != 0) {
        view_.ResizeIconFrame(size);
        state_.IconHeight = size;
        state_.IconWidth = size;
        if (state_.IconReady == 1)
            ConvertIntoTargetView();
    }
    view_.SetStatusText("Selected icon size: " + QString::number(state_.IconHeight) + "x" +
                        QString::number(state_.IconWidth));
}

void MainController::BitBtn2Click() {
    view_.ClearSourceView();
    view_.ClearTargetView();
    view_.RepaintViewsNow();
    state_.BitmapLoaded = 0;
    state_.IconReady = 0;
    view_.SetGlyph(GlyphButton::BitBtn1, kGlyphConvertIdle);
    view_.SetGlyph(GlyphButton::BitBtn3, kGlyphSaveIdle);
    view_.SelectSizeItemSilently(kDefaultSizeIndex);
    view_.ResizeIconFrame(kDefaultSize);
    state_.IconHeight = kDefaultSize;
    state_.IconWidth = kDefaultSize;
    view_.SetStatusText("All fields are clear, no image selected ");
}

void MainController::SaveIcon1Click() {
    if (state_.IconReady == 0) {
        view_.ShowErrorBox(kConvertFirst);
        return;
    }
    const SaveAnswer answer = view_.AskSaveFileName();
    if (!answer.confirmed || answer.fileName.isEmpty())
        return;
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
