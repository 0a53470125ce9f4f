// The main window Form1: its controls, menu, save dialog and pictures, and
// the operations its controller drives it through. Creating it builds the
// layout and then runs FormCreate; its first showing runs FormShow with the
// command-line argument before the window is drawn.
#pragma once

#include <functional>
#include <optional>

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QString>
#include <QVector>

#include "ui/common/BusyCursor.h"
#include "ui/window/MainController.h"
#include "ui/window/MainView.h"

class QAction;
class QMenu;
class QMenuBar;
class QStatusBar;

namespace korvanix {

class BitmapButton;
class HintTimer;
class PictureView;
class SaveIconDialog;
class SizeComboBox;
class StatusLine;
class TShellFolder;
class TShellTreeNode;
class TShellTreeView;

class TForm1 : public QMainWindow, public MainView {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Wired by start-up: the refusal box, the failure reporter, and the About
    // window shown modally.
    std::function<void(const QString&)> ShowErrorBoxHandler;
    std::function<void(const QString& message)> ReportFailureHandler;
    std::function<void()> ShowAboutHandler;

    // The first command-line argument, loaded by FormShow on the first showing.
    void SetCommandLineArgument(const QString& argument);

    // The empty area of the left pane below "Select a bitmap file:" that the
    // file tree fills. PutTree places the tree there, first in focus order.
    QWidget* TreeHost() const { return treeHost_; }
    void PutTree(QWidget* tree);

    // The file tree's handlers: which children it lists, and what a change of
    // its selection loads.
    void ShellTreeView1AddFolder(TShellTreeView* Sender, TShellFolder* AFolder, bool& CanAdd);
    void ShellTreeView1Change(TShellTreeView* Sender, TShellTreeNode* Node);
    // The selection handler's work for a non-folder item's full path.
    void ShellTreeView1Change(const QString& path);

    MainController& Controller() { return controller_; }
    QString StatusText() const;

    // MainView
    void ClearSourceView() override;
    void ClearTargetView() override;
    void RepaintViewsNow() override;
    void LoadSourceView(const QString& path) override;
    void StartLoadingSourceView(const QString& path, std::function<void(bool loaded)> ended) override;
    void RunAsHandler(const std::function<void()>& handler) override;
    TIcon ConvertSourceView(int width, int height) override;
    void PutIconIntoTargetView(const TIcon& icon) override;
    void WriteTargetIcon(const QString& fileName) override;
    void SetGlyph(GlyphButton button, int imageIndex) override;
    void ResizeIconFrame(int size) override;
    int SelectedSizeIndex() const override;
    void SelectSizeItemSilently(int index) override;
    void SetStatusText(const QString& text) override;
    void ShowErrorBox(const QString& text) override;
    SaveAnswer AskSaveFileName() override;
    void ShowAboutModal() override;
    void CloseMainWindow() override;

    // Controls, by their layout names.
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label3 = nullptr;
    TShellTreeView* ShellTreeView1 = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Bevel1 = nullptr;
    PictureView* Image1 = nullptr;
    BitmapButton* BitBtn1 = nullptr;
    BitmapButton* BitBtn2 = nullptr;
    BitmapButton* BitBtn3 = nullptr;
    QLabel* Label4 = nullptr;
    SizeComboBox* ComboBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Bevel2 = nullptr;
    PictureView* Image2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* SaveIcon1 = nullptr;
    QAction* ClearAll1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* Convert1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* About1 = nullptr;
    QVector<QImage> ImageList1;
    SaveIconDialog* SaveDialog1 = nullptr;  // made on the first Save

protected:
    void showEvent(QShowEvent* event) override;
    // A dropped bitmap file loads as if it had been picked in the tree;
    // anything else is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildWindow();
    void BuildLeftPane(QWidget* parent);
    void BuildRightPane(QWidget* parent);
    void BuildStatusBar();
    void DescribeTargetView();
    void BuildMenu();
    void DescribeForScreenReaders();
    void ConnectEvents();
    // Runs one of the controller's handlers. A failure it raises stops it
    // there and goes to the failure reporter: none unwinds through Qt.
    void RunHandler(const std::function<void()>& handler);
    void ReportFailure(const QString& message);
    void CentreOnDesktop();

    QWidget* treeHost_ = nullptr;
    StatusLine* statusText_ = nullptr;
    HintTimer* hints_ = nullptr;
    QString commandLineArgument_;
    bool shownOnce_ = false;
    std::optional<BusyCursor> loadingCursor_;  // while a picked bitmap is read
    MainController controller_;
};

}  // namespace korvanix
using korvanix::TForm1;  // the module Unit1 names the main window class at top level
