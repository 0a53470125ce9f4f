// The operations through which the main window's controller reaches the
// window: the two picture views, the button glyphs, the icon frame, the size
// list, the status line and the window's boxes. The window implements them;
// tests supply a fake.
#pragma once

#include <functional>

#include <QString>

#include "convert/icon/Icon.h"

namespace korvanix {

// The two buttons whose glyphs the controller changes.
enum class GlyphButton { BitBtn1, BitBtn3 };

// What the save dialog answered.
struct SaveAnswer {
    bool confirmed = false;
    QString fileName;  // as the dialog returns it: the full path
};

class MainView {
public:
    virtual ~MainView() = default;

    virtual void ClearSourceView() = 0;
    virtual void ClearTargetView() = 0;
    virtual void RepaintViewsNow() = 0;
    // Reads the file as a Windows bitmap into the source view; raises on
    // failure and leaves the view without a picture.
    virtual void LoadSourceView(const QString& path) = 0;
    // The same away from the window thread, with the busy cursor; returns at
    // once, and the view holds no picture meanwhile. Later, on the window
    // thread: the view shows the bitmap and ended(true) runs; or, when the
    // read fails, the view is left without a picture, the failure goes to
    // the failure reporter and ended(false) runs. Neither happens when the
    // source view is cleared or another load starts first.
    virtual void StartLoadingSourceView(const QString& path, std::function<void(bool loaded)> ended) = 0;
    // Runs a handler as the window runs one for an event: a failure it
    // raises goes to the failure reporter.
    virtual void RunAsHandler(const std::function<void()>& handler) = 0;
    // Makes an icon of width x height from the source view's bitmap.
    virtual TIcon ConvertSourceView(int width, int height) = 0;
    virtual void PutIconIntoTargetView(const TIcon& icon) = 0;
    // Writes the target view's icon (empty when it holds none); raises on failure.
    virtual void WriteTargetIcon(const QString& fileName) = 0;
    virtual void SetGlyph(GlyphButton button, int imageIndex) = 0;
    // Bevel2 first, then Image2; top-left corners stay.
    virtual void ResizeIconFrame(int size) = 0;
    virtual int SelectedSizeIndex() const = 0;           // -1 when no item is selected
    virtual void SelectSizeItemSilently(int index) = 0;  // raises no change event
    virtual void SetStatusText(const QString& text) = 0;
    virtual void ShowErrorBox(const QString& text) = 0;  // modal; returns when closed
    virtual SaveAnswer AskSaveFileName() = 0;
    virtual void ShowAboutModal() = 0;
    virtual void CloseMainWindow() = 0;
};

}  // namespace korvanix
