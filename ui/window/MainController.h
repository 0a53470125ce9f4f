// The main window's event handlers. They read and write the module state and
// change the window only through MainView. Failures raised while loading,
// converting or saving are not caught here: the handler stops at the failing
// step and the failure travels on to the application's failure handler.
#pragma once

#include <deque>

#include <QString>

#include "ui/window/MainView.h"
#include "ui/window/ModuleState.h"

namespace korvanix {

// Glyphs of the image list used by the handlers.
inline constexpr int kGlyphConvertActive = 0;
inline constexpr int kGlyphConvertIdle = 2;
inline constexpr int kGlyphSaveIdle = 3;
inline constexpr int kGlyphSaveActive = 4;

inline constexpr const char* kNoBitmapToConvert = "No bitmap image to convert !";
inline constexpr const char* kConvertFirst = "Convert a bitmap to icon first !";

class MainController {
public:
    MainController(MainView& view, ModuleState& state);

    void FormCreate();
    void FormShow(const QString& firstArgument);
    void ShellTreeView1Change(const QString& path);  // a non-folder item's path
    void BitBtn1Click();                             // Convert
    void ComboBox1Change();                          // size list
    void BitBtn2Click();                             // Clear All
    void SaveIcon1Click();                           // Save
    void Exit1Click();
    void About1Click();

    const ModuleState& State() const { return state_; }
    // A bitmap picked in the tree is being read.
    bool Loading() const { return loading_; }

private:
    using Handler = void (MainController::*)();
    void ConvertIntoTargetView();
    // While a picked bitmap is read, Convert, a size change and Save wait,
    // and run in their order once the read has ended, as they would have
    // run after a read on the window thread. Returns whether it waits.
    bool WaitsForLoad(Handler handler);
    void LoadEnded(bool loaded);

    MainView& view_;
    ModuleState& state_;
    bool loading_ = false;
    std::deque<Handler> waiting_;
};

// The icon size for an index of the size list, or 0 for no item.
int IconSizeForIndex(int index);

}  // namespace korvanix
