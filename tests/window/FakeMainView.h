// A window made of plain values, for driving the controller without a display.
// Paths in brokenPaths fail to load; the switches make converting and
// writing fail; the save dialog answers with saveAnswer. A load started for
// a picked bitmap ends at once (a failure is raised, as it reaches the
// failure reporter), or, with holdLoads, waits in heldLoads until
// FinishLoad; the newest load or a clear leaves the earlier ones unseen.
#pragma once

#include <functional>
#include <vector>

#include <QSet>
#include <QString>
#include <QStringList>

#include "failure/Failure.h"
#include "ui/window/MainView.h"

namespace korvanix::test {

class FakeMainView : public MainView {
public:
    // What the window shows.
    QString sourceView;  // path of the bitmap shown; empty: nothing
    int targetIcon = 0;  // size of the icon shown; 0: none
    int viewSize = 32;   // Image2
    int frameSize = 33;  // Bevel2
    int glyph1 = -1;
    int glyph3 = -1;
    int sizeIndex = -1;
    QString status = "No bitmap image selected";
    QStringList errorBoxes;
    QString statusWhenBoxShown;
    QString writtenFile;
    int writtenIcon = 0;
    bool closed = false;
    int aboutShown = 0;
    QString sourceWhenRepainted = "never";  // what a repaint showed
    int targetWhenRepainted = -1;

    QStringList reportedFailures;  // failures of handlers run by RunAsHandler

    // How the operations behave.
    QSet<QString> brokenPaths;
    bool convertFails = false;
    bool writeFails = false;
    SaveAnswer saveAnswer;
    bool holdLoads = false;

    struct HeldLoad {
        QString path;
        std::function<void(bool)> ended;
        int generation;
    };
    std::vector<HeldLoad> heldLoads;

    void ClearSourceView() override {
        sourceView.clear();
        ++loadGeneration_;
    }
    void ClearTargetView() override { targetIcon = 0; }
    void RepaintViewsNow() override {
        sourceWhenRepainted = sourceView;
        targetWhenRepainted = targetIcon;
    }
    void LoadSourceView(const QString& path) override {
        sourceView.clear();
        if (brokenPaths.contains(path))
            throw EInvalidGraphic(messages::kBitmapNotValid);
        sourceView = path;
    }
    void StartLoadingSourceView(const QString& path, std::function<void(bool)> ended) override {
        sourceView.clear();
        ++loadGeneration_;
        if (holdLoads) {
            heldLoads.push_back({path, std::move(ended), loadGeneration_});
            return;
        }
        LoadSourceView(path);
        ended(true);
    }
    // Ends held load i as the window would; nothing when it was left unseen.
    void FinishLoad(std::size_t i) {
        const HeldLoad load = heldLoads.at(i);
        if (load.generation != loadGeneration_)
            return;
        ++loadGeneration_;
        if (brokenPaths.contains(load.path)) {
            reportedFailures << messages::kBitmapNotValid;
            load.ended(false);
            return;
        }
        sourceView = load.path;
        load.ended(true);
    }
    void RunAsHandler(const std::function<void()>& handler) override {
        try {
            handler();
        } catch (const Exception& failure) {
            reportedFailures << QString::fromStdString(failure.Message());
        }
    }
    TIcon ConvertSourceView(int width, int height) override {
        if (convertFails)
            throw EOutOfResources(messages::kOutOfResources);
        convertedSize_ = width == height ? width : -1;
        return TIcon();
    }
    void PutIconIntoTargetView(const TIcon&) override { targetIcon = convertedSize_; }
    void WriteTargetIcon(const QString& fileName) override {
        if (targetIcon == 0)
            throw EInvalidGraphic(messages::kIconNotValid);
        if (writeFails)
            throw EWriteError(messages::kStreamWrite);
        writtenFile = fileName;
        writtenIcon = targetIcon;
    }
    void SetGlyph(GlyphButton button, int imageIndex) override {
        (button == GlyphButton::BitBtn1 ? glyph1 : glyph3) = imageIndex;
    }
    void ResizeIconFrame(int size) override {
        frameSize = size;
        viewSize = size;
    }
    int SelectedSizeIndex() const override { return sizeIndex; }
    void SelectSizeItemSilently(int index) override { sizeIndex = index; }
    void SetStatusText(const QString& text) override { status = text; }
    void ShowErrorBox(const QString& text) override {
        errorBoxes << text;
        statusWhenBoxShown = status;
    }
    SaveAnswer AskSaveFileName() override { return saveAnswer; }
    void ShowAboutModal() override { ++aboutShown; }
    void CloseMainWindow() override { closed = true; }

private:
    int convertedSize_ = 0;
    int loadGeneration_ = 0;
};

}  // namespace korvanix::test
