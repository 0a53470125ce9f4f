// A window made of plain values, for driving the controller without a display.
// Paths in brokenPaths fail to load; the switches make converting and
// writing fail; the save dialog answers with saveAnswer.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "Errors.h"
#include "MainView.h"

namespace korvanix::test {

// Operations write their name to `calls` before they can throw, so a failed one is recorded too;
// the plain query SelectedSizeIndex leaves no entry. Tests set the switches, run the controller
// and then read the fields.
class FakeMainView : public MainView {
public:
    // What the window shows.
    QString sourceView;      // path of the bitmap shown; empty: nothing
    int targetIcon = 0;      // size of the icon shown; 0: none
    int viewSize = 32;       // Image2
    int frameSize = 33;      // Bevel2
    int glyph1 = -1;
    int glyph3 = -1;
    int sizeIndex = -1;
    QString status = "No bitmap image selected";
    QStringList errorBoxes;
    // The status text at the moment the box opened, which tells whether the controller changed the
    // status before or after reporting the error.
    QString statusWhenBoxShown;
    QString writtenFile;
    int writtenIcon = 0;
    bool closed = false;
    int aboutShown = 0;
    QStringList calls;  // operation names in call order

    // How the operations behave.
    QSet<QString> brokenPaths;
    bool convertFails = false;
    bool writeFails = false;
    SaveAnswer saveAnswer;

    void ClearSourceView() override {
        calls << "ClearSourceView";
        sourceView.clear();
    }
    void ClearTargetView() override {
        calls << "ClearTargetView";
        targetIcon = 0;
    }
    void RepaintViewsNow() override { calls << "RepaintViewsNow"; }
    void LoadSourceView(const QString& path) override {
        calls << "LoadSourceView";
        // Emptied before the path is checked, so a failed load leaves an empty view and not the
        // previous bitmap.
        sourceView.clear();
        if (brokenPaths.contains(path)) throw EInvalidGraphic(messages::kBitmapNotValid);
        sourceView = path;
    }
    TIcon ConvertSourceView(int width, int height) override {
        calls << "ConvertSourceView";
        if (convertFails) throw EOutOfResources(messages::kOutOfResources);
        // The returned icon is blank, so the size travels through this member. 48 by 48 is kept as
        // 48, while 48 by 32 becomes -1 and makes a wrong request visible in targetIcon.
        convertedSize_ = width == height ? width : -1;
        return TIcon();
    }
    void PutIconIntoTargetView(const TIcon&) override {
        calls << "PutIconIntoTargetView";
        // Shows the size of the last successful conversion, whatever icon is passed in. A
        // conversion that throws leaves the earlier size in place.
        targetIcon = convertedSize_;
    }
    void WriteTargetIcon(const QString& fileName) override {
        calls << "WriteTargetIcon";
        // The empty view is tested before writeFails, so with both conditions the caller gets the
        // invalid icon error. Neither failure touches writtenFile or writtenIcon.
        if (targetIcon == 0) throw EInvalidGraphic(messages::kIconNotValid);
        if (writeFails) throw EWriteError(messages::kStreamWrite);
        writtenFile = fileName;
        writtenIcon = targetIcon;
    }
    void SetGlyph(GlyphButton button, int imageIndex) override {
        calls << "SetGlyph";
        (button == GlyphButton::BitBtn1 ? glyph1 : glyph3) = imageIndex;
    }
    void ResizeIconFrame(int size) override {
        calls << "ResizeIconFrame";
        // The frame starts at 33 around a view of 32, but after a resize both have the same size.
        frameSize = size;
        viewSize = size;
    }
    int SelectedSizeIndex() const override { return sizeIndex; }
    void SelectSizeItemSilently(int index) override {
        calls << "SelectSizeItemSilently";
        // Just stores the index; nothing is called back, so the controller sees no size change
        // from its own selection.
        sizeIndex = index;
    }
    void SetStatusText(const QString& text) override {
        calls << "SetStatusText";
        status = text;
    }
    void ShowErrorBox(const QString& text) override {
        calls << "ShowErrorBox";
        errorBoxes << text;
        statusWhenBoxShown = status;
    }
    SaveAnswer AskSaveFileName() override {
        calls << "AskSaveFileName";
        return saveAnswer;
    }
    void ShowAboutModal() override {
        calls << "ShowAboutModal";
        ++aboutShown;
    }
    void CloseMainWindow() override {
        calls << "CloseMainWindow";
        closed = true;
    }

private:
    int convertedSize_ = 0;
};

}  // namespace korvanix::test
