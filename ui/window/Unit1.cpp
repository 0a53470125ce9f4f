/*
 * Builds the main window from fixed pixel geometry and connects it to a controller whose handlers
 * carry out the commands. Buttons, menu items, the size list, tree selections and dropped files
 * reach controller_ through RunHandler, which turns an exception into a failure report. The
 * methods from ClearSourceView on are the window's side of the work: they act on the picture
 * views, the glyphs, the status line and the dialogs. The widgets must exist before events are
 * connected and FormCreate runs; FormShow runs once, at the first show. loadingCursor_ spans a
 * background read until it ends or the source view is cleared.
 */
#include "ui/window/Unit1.h"

#include <optional>

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWindow>

#include "Version.h"
#include "convert/icon/IconFile.h"
#include "convert/icon/IconSizes.h"
#include "ui/common/BusyCursor.h"
#include "ui/common/FailureMessage.h"
#include "ui/common/FileNames.h"
#include "ui/common/WindowPlacement.h"
#include "ui/tree/ShellTreeView.h"
#include "ui/window/AccessLetters.h"
#include "ui/window/BitmapButton.h"
#include "ui/window/BitmapTreeFilter.h"
#include "ui/window/DroppedBitmap.h"
#include "ui/window/HintTimer.h"
#include "ui/window/ModuleState.h"
#include "ui/window/PictureView.h"
#include "ui/window/SaveIconDialog.h"
#include "ui/window/SizeComboBox.h"
#include "ui/window/StatusLine.h"
#include "ui/window/StoredPictures.h"
#include "ui/window/WindowFont.h"

namespace korvanix {

namespace {

constexpr int kClientWidth = 565;
constexpr int kClientHeight = 238;
constexpr int kStatusBarHeight = 19;
// 238 - 19 = 219: the panes and the status bar together fill the client height.
constexpr int kPanesHeight = kClientHeight - kStatusBarHeight;
constexpr int kLeftPaneWidth = 169;

// Like the helpers after it, places the control in its parent's pixels, without a layout, and
// leaves deleting it to the Qt parent.
QFrame* NewPanel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    return panel;
}

QFrame* NewBevel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setLineWidth(1);
    bevel->setGeometry(geometry);
    return bevel;
}

// A label that sizes itself to its text.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, QPoint position) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(position);
    label->adjustSize();
    return label;
}

PictureView* NewView(QWidget* parent, const char* name, const QRect& geometry, const QString& hint) {
    auto* view = new PictureView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setGeometry(geometry);
    view->setToolTip(hint);
    return view;
}

BitmapButton* NewButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                        const QString& hint) {
    auto* button = new BitmapButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

QAction* NewAction(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

}  // namespace

// The order matters: ConnectEvents needs the widgets that BuildWindow makes, and FormCreate comes
// last because it already works on the finished window, replacing two button glyphs.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent), controller_(*this, Unit1State()) {
    BuildWindow();
    ConnectEvents();
    ShellTreeView1->Build();  // the tree's top node exists before FormCreate runs
    controller_.FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildWindow() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(KORVANIX_PRODUCT_TITLE));
    setWindowIcon(LoadWindowIcon());
    setFont(WindowFont());
    setAcceptDrops(true);
    // System menu, minimise and close; no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // Loaded before the panes: BuildRightPane takes button glyphs from this list, and value() on a
    // list still empty would give null images.
    ImageList1 = LoadImageList1();

    auto* panes = new QWidget(this);
    panes->setObjectName(QStringLiteral("ClientPanes"));
    panes->setFixedSize(kClientWidth, kPanesHeight);
    BuildLeftPane(panes);
    BuildRightPane(panes);
    setCentralWidget(panes);

    BuildStatusBar();
    BuildMenu();
    hints_ = new HintTimer(this);

    // Comes after the panes and the status bar, since it copies the controls' tool tips and writes
    // to StatusBar1.
    DescribeForScreenReaders();

    // The client area keeps its size: the window cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm1::BuildLeftPane(QWidget* parent) {
    Panel1 = NewPanel(parent, "Panel1", QRect(0, 0, kLeftPaneWidth, kPanesHeight));
    Panel2 = NewPanel(Panel1, "Panel2", QRect(1, 1, 167, 24));
    Label3 = NewLabel(Panel2, "Label3", QStringLiteral("Select a bitmap file:"), QPoint(3, 5));

    treeHost_ = new QWidget(Panel1);
    treeHost_->setObjectName(QStringLiteral("TreeHost"));
    // Starts under the header panel (1 + 24 = 25) and ends at 25 + 193 = 218, one pixel short of
    // the pane's 219, which leaves the raised frame's line visible.
    treeHost_->setGeometry(1, 25, 167, 193);
    auto* treeLayout = new QVBoxLayout(treeHost_);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);

    ShellTreeView1 = new TShellTreeView(treeHost_);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setToolTip(QStringLiteral("Select a bitmap file to convert"));
    ShellTreeView1->OnAddFolder = [this](TShellTreeView* sender, TShellFolder* folder, bool& canAdd) {
        ShellTreeView1AddFolder(sender, folder, canAdd);
    };
    ShellTreeView1->OnChange = [this](TShellTreeView* sender, TShellTreeNode* node) {
        // Loading the selected file can throw; RunHandler ends that in ReportFailure, so the
        // exception does not travel back into the tree that raised the event.
        RunHandler([&] { ShellTreeView1Change(sender, node); });
    };
    ShellTreeView1->OnFailure = [this](TShellTreeView*, const QString& message) { ReportFailure(message); };
    PutTree(ShellTreeView1);
}

void TForm1::BuildRightPane(QWidget* parent) {
    Panel3 = NewPanel(parent, "Panel3", QRect(kLeftPaneWidth, 0, kClientWidth - kLeftPaneWidth, kPanesHeight));
    Panel3->setAutoFillBackground(true);

    // Bevels first, the views over them, the buttons and the size list above all.
    Bevel1 = NewBevel(Panel3, "Bevel1", QRect(14, 24, 186, 186));
    Bevel2 = NewBevel(Panel3, "Bevel2", QRect(320, 68, 33, 33));
    Image1 = NewView(Panel3, "Image1", QRect(14, 24, 186, 186), QStringLiteral("Source bitmap image"));
    Image2 = NewView(Panel3, "Image2", QRect(320, 69, 32, 32), QStringLiteral("Target icon"));
    Label1 = NewLabel(Panel3, "Label1", QStringLiteral("Bitmap:"), QPoint(14, 6));
    Label4 = NewLabel(Panel3, "Label4", QStringLiteral("Icon Size:"), QPoint(320, 6));
    Label2 = NewLabel(Panel3, "Label2", QStringLiteral("Icon:"), QPoint(320, 53));

    BitBtn1 = NewButton(Panel3, "BitBtn1", QStringLiteral("Convert >>"), QRect(208, 24, 105, 113),
                        QStringLiteral("Convert selected bitmap to icon"));
    BitBtn2 = NewButton(Panel3, "BitBtn2", QStringLiteral("Clear All"), QRect(208, 145, 75, 65),
                        QStringLiteral("Clear all fields"));
    BitBtn3 = NewButton(Panel3, "BitBtn3", QStringLiteral("Save Icon..."), QRect(310, 145, 75, 65),
                        QStringLiteral("Save icon image"));
    // Stored glyphs; FormCreate replaces those of BitBtn1 and BitBtn3.
    BitBtn1->SetGlyph(ImageList1.value(kGlyphConvertActive));
    BitBtn2->SetGlyph(LoadClearAllGlyph());
    BitBtn3->SetGlyph(ImageList1.value(kGlyphSaveActive));

    QStringList sizeItems;
    // A side of 48 becomes the item "48x48". The items keep the order of kIconSides, so an item's
    // index in the list is also the index of its side there.
    for (const int side : kIconSides)
        sizeItems.append(QStringLiteral("%1x%1").arg(side));
    // The box shows 32x32 as plain text with no item selected, so SelectedSizeIndex gives -1 right
    // after the build.
    ComboBox1 = new SizeComboBox(sizeItems, QStringLiteral("32x32"), 13, Panel3);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(320, 25, 65, 21);
    ComboBox1->setToolTip(QStringLiteral("Select the icon size"));
    ComboBox1->lineEdit()->setAcceptDrops(false);  // a dropped file goes to the window

    QWidget::setTabOrder(BitBtn1, BitBtn2);
    QWidget::setTabOrder(BitBtn2, BitBtn3);
    QWidget::setTabOrder(BitBtn3, ComboBox1);
}

void TForm1::BuildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedSize(kClientWidth, kStatusBarHeight);
    // One simple text over the whole bar, kept in a label so that menu status
    // tips (which clear a bar's temporary message) never touch it.
    statusText_ = new StatusLine(QStringLiteral("No bitmap image selected"), StatusBar1);
    statusText_->setObjectName(QStringLiteral("StatusText"));
    StatusBar1->addWidget(statusText_, 1);
    setStatusBar(StatusBar1);
}

void TForm1::BuildMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);  // the client area lies below it everywhere

    // The captions come back in the order given and are picked by position below, so a new caption
    // must be added in step with the indices.
    const QStringList bar = WithAccessLetters({QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Help")});
    File1 = MainMenu1->addMenu(bar[0]);
    File1->setObjectName(QStringLiteral("File1"));
    const QStringList file =
        WithAccessLetters({QStringLiteral("Save Icon..."), QStringLiteral("Clear All"), QStringLiteral("Exit")});
    SaveIcon1 = NewAction(File1, "SaveIcon1", file[0]);
    ClearAll1 = NewAction(File1, "ClearAll1", file[1]);
    Exit1 = NewAction(File1, "Exit1", file[2]);

    Edit1 = MainMenu1->addMenu(bar[1]);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Convert1 = NewAction(Edit1, "Convert1", WithAccessLetters({QStringLiteral("Convert")})[0]);

    Help1 = MainMenu1->addMenu(bar[2]);
    Help1->setObjectName(QStringLiteral("Help1"));
    About1 = NewAction(Help1, "About1", WithAccessLetters({QStringLiteral("About...")})[0]);

    setMenuBar(MainMenu1);
    // F10 opens the menu bar, at its first menu.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] { MainMenu1->setActiveAction(File1->menuAction()); });
}

// What a screen reader says for each control: its name, and its hint as the
// description.
void TForm1::DescribeForScreenReaders() {
    const struct {
        QWidget* control;
        const char* name;
    } names[] = {
        {ShellTreeView1, "Bitmap files"}, {Image1, "Bitmap"},       {BitBtn1, "Convert"}, {BitBtn2, "Clear All"},
        {BitBtn3, "Save Icon"},           {ComboBox1, "Icon Size"}, {Image2, "Icon"},
    };
    // The descriptions are copies of the tool tips at this moment; a tool tip changed later does
    // not reach the screen reader by itself.
    for (const auto& entry : names) {
        entry.control->setAccessibleName(QString::fromLatin1(entry.name));
        entry.control->setAccessibleDescription(entry.control->toolTip());
    }
    // The status line's name is its text, announced on each change; the bar
    // says what the line is, so that the announcement is the result alone.
    StatusBar1->setAccessibleDescription(QStringLiteral("What the last command did"));
    // Must follow the loop, which has just given Image2 its plain tool tip as description. This
    // replaces it with the state, at the start "Target icon: no icon, 32 x 32".
    DescribeTargetView();
    // On Linux a combo box's name is its text; its label names it instead.
    Label4->setBuddy(ComboBox1);
}

void TForm1::ConnectEvents() {
    // Makes a slot out of a controller method. The slot takes no argument, so the checked flag of
    // clicked and triggered is dropped, and each call goes through RunHandler because an exception
    // must not pass through Qt's signal delivery. A button and its menu item get the same method
    // and so behave alike.
    auto handle = [this](void (MainController::*handler)()) {
        return [this, handler] { RunHandler([this, handler] { (controller_.*handler)(); }); };
    };
    connect(BitBtn1, &QPushButton::clicked, this, handle(&MainController::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, handle(&MainController::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, handle(&MainController::SaveIcon1Click));
    connect(SaveIcon1, &QAction::triggered, this, handle(&MainController::SaveIcon1Click));
    connect(ClearAll1, &QAction::triggered, this, handle(&MainController::BitBtn2Click));
    connect(Exit1, &QAction::triggered, this, handle(&MainController::Exit1Click));
    connect(Convert1, &QAction::triggered, this, handle(&MainController::BitBtn1Click));
    connect(About1, &QAction::triggered, this, handle(&MainController::About1Click));
    connect(ComboBox1, &SizeComboBox::Changed, this, handle(&MainController::ComboBox1Change));
}

// Whatever type is thrown, the rest of the handler is skipped, what it did before stays done, and
// the exception becomes one message. current_exception is valid here because the call is made
// inside the catch block.
void TForm1::RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        ReportFailure(FailureMessage(std::current_exception()));
    }
}

// Without a ReportFailureHandler the message goes to the log as a warning and no box appears. The
// text is passed as an argument to "%s", so a percent sign in a path is printed as it is.
void TForm1::ReportFailure(const QString& message) {
    if (ReportFailureHandler)
        ReportFailureHandler(message);
    else
        qWarning("%s", qUtf8Printable(message));
}

// Has to be called before the first show: showEvent hands the argument to FormShow then and does
// not read it again.
void TForm1::SetCommandLineArgument(const QString& argument) {
    commandLineArgument_ = argument;
}

void TForm1::PutTree(QWidget* tree) {
    treeHost_->layout()->addWidget(tree);
    QWidget::setTabOrder(tree, BitBtn1);
    tree->setFocus();
}

void TForm1::ShellTreeView1AddFolder(TShellTreeView* Sender, TShellFolder* AFolder, bool& CanAdd) {
    AddFolderIfBitmapOrFolder(Sender, AFolder, CanAdd);
}

// When the selection yields no path, for instance because it is a folder, nothing is called and
// the loaded picture stays.
void TForm1::ShellTreeView1Change(TShellTreeView* Sender, TShellTreeNode*) {
    if (const std::optional<QString> path = SelectedNonFolderPath(*Sender))
        ShellTreeView1Change(*path);
}

// Tree selections and dropped files meet here, so both load a bitmap in the same way.
void TForm1::ShellTreeView1Change(const QString& path) {
    controller_.ShellTreeView1Change(path);
}

QString TForm1::StatusText() const {
    return statusText_->text();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again, for example when a minimised window is restored; placing the window
    // and FormShow belong to the first one alone.
    if (shownOnce_)
        return;
    // Set before FormShow, which may run a failure box with its own event loop: a show event
    // arriving meanwhile must not start the same work again.
    shownOnce_ = true;
    // Placed first so that a failing load below still leaves the window centred;
    // both happen before the window is drawn.
    CentreOnDesktop();
    // A failure box run from FormShow runs before the window is mapped; the
    // window system's window must already have the window's own geometry, or
    // it hands its default size back to the window meanwhile.
    if (QWindow* handle = windowHandle())
        handle->setGeometry(geometry());
    RunHandler([this] { controller_.FormShow(commandLineArgument_); });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedBitmapPath(*event->mimeData()))
        event->acceptProposedAction();
}

// Applies the same test as dragEnterEvent and dropEvent, so the cursor does not promise a drop
// that would then be ignored.
void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (DroppedBitmapPath(*event->mimeData()))
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const std::optional<QString> path = DroppedBitmapPath(*event->mimeData());
    if (!path)
        return;
    event->acceptProposedAction();
    // Loaded once the drop is over, so that the file manager is not kept
    // waiting while a failure box shows.
    QMetaObject::invokeMethod(
        this, [this, path = *path] { RunHandler([&] { ShellTreeView1Change(path); }); }, Qt::QueuedConnection);
}

void TForm1::CentreOnDesktop() {
    CentreByFrame(*this, [] {
        // virtualGeometry covers the whole desktop, not one screen: two screens of 1920 pixels
        // side by side give a width of 3840. Without a screen the rectangle is empty.
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen != nullptr ? screen->virtualGeometry() : QRect();
    });
}

void TForm1::ClearSourceView() {
    Image1->Clear();
    // Clearing the view leaves a running read unseen, so its end callback, which would drop the
    // busy cursor, does not come. The cursor is dropped here instead.
    loadingCursor_.reset();
}

void TForm1::ClearTargetView() {
    Image2->Clear();
    DescribeTargetView();
}

// repaint draws before it returns, where update would wait for the event loop; long work that
// follows on this thread therefore starts with the views already up to date.
void TForm1::RepaintViewsNow() {
    Image1->repaint();
    Image2->repaint();
}

void TForm1::LoadSourceView(const QString& path) {
    // Tied to the scope, so the cursor also goes back when LoadBitmap throws; the failure itself
    // passes on to the caller.
    const BusyCursor busy;
    Image1->LoadBitmap(path);
}

// Returns while the file is still being read. The callback given to the view runs later on the
// window thread, and ended learns from its argument whether the bitmap was loaded. If the read is
// replaced or the view cleared first, ended is not called at all.
void TForm1::StartLoadingSourceView(const QString& path, std::function<void(bool loaded)> ended) {
    Image1->StartLoadingBitmap(path, [this, ended = std::move(ended)](std::exception_ptr failure) {
        // Dropped before the report, so that a failure box does not appear under a busy cursor.
        loadingCursor_.reset();
        if (failure)
            ReportFailure(FailureMessage(failure));
        // Runs after a failure too, with false, and after the message has been reported. An
        // exception from ended is reported like that of any other handler.
        RunHandler([&] { ended(!failure); });
    });
    // A start during another read finds the cursor still set, because the replaced read's callback
    // does not run. That one cursor then serves the new read, and a single reset ends it.
    if (!loadingCursor_)
        loadingCursor_.emplace();  // the read's end comes later, through the event loop
}

void TForm1::RunAsHandler(const std::function<void()>& handler) {
    RunHandler(handler);
}

TIcon TForm1::ConvertSourceView(int width, int height) {
    const BusyCursor busy;
    return Image1->ConvertBitmap(width, height);
}

void TForm1::PutIconIntoTargetView(const TIcon& icon) {
    Image2->SetIcon(icon);
    // The description names the icon's size, so it is renewed after the icon is in the view and
    // not before.
    DescribeTargetView();
}

void TForm1::WriteTargetIcon(const QString& fileName) {
    // The name is turned back into the bytes it stands for, so an icon can be saved into a folder
    // whose name is not UTF-8.
    SaveIconFile(Image2->Icon(), FileNameBytes(fileName).toStdString());
}

void TForm1::SetGlyph(GlyphButton button, int imageIndex) {
    // GlyphButton::BitBtn1 selects the Convert button; any other value falls to the Save button.
    BitmapButton* target = button == GlyphButton::BitBtn1 ? BitBtn1 : BitBtn3;
    target->SetGlyph(QImage());
    // An index outside 0 to 4 gives a null image from value(), not a failure.
    target->SetGlyph(ImageList1.value(imageIndex));
}

// Bevel and view change together so that the frame keeps fitting the icon. With no icon held, the
// description quotes the view's size, so a resize to 64 makes it "no icon, 64 x 64".
void TForm1::ResizeIconFrame(int size) {
    Bevel2->resize(size, size);
    Image2->resize(size, size);
    DescribeTargetView();
}

// The target view's description tells a screen reader whether an icon is
// ready, and of which size.
void TForm1::DescribeTargetView() {
    // With an icon the text gives the icon's own size; without one it gives the view's size, which
    // is the size of the frame waiting for it.
    const TIcon icon = Image2->Icon();
    const QString description =
        icon.Empty() ? QStringLiteral("Target icon: no icon, %1 x %2").arg(Image2->width()).arg(Image2->height())
                     : QStringLiteral("Target icon: icon of %1 x %2 ready").arg(icon.Width()).arg(icon.Height());
    // Text that has not changed is not set again, so a screen reader gets no repeated notice of
    // the same state.
    if (Image2->accessibleDescription() != description)
        Image2->setAccessibleDescription(description);
}

// Gives -1 when the size was typed or set as text, since SizeComboBox drops the selection on each
// edit; callers must handle that before using it as an index.
int TForm1::SelectedSizeIndex() const {
    return ComboBox1->currentIndex();
}

void TForm1::SelectSizeItemSilently(int index) {
    // Raises no Changed, because the combo box sends activated for the user's picks and not for
    // this call; ComboBox1Change does not run. An index of -1 also empties the text.
    ComboBox1->setCurrentIndex(index);
}

// Paths in the text may hold bytes that are not UTF-8; they show as U+FFFD.
void TForm1::SetStatusText(const QString& text) {
    statusText_->SetText(FileNameForDisplay(text));
}

void TForm1::ShowErrorBox(const QString& text) {
    // With no handler set the call returns at once and the text is not shown anywhere.
    if (ShowErrorBoxHandler)
        ShowErrorBoxHandler(text);
}

// The dialog is made on the first Save: building it reads a folder, which
// the start of the program never waits for.
SaveAnswer TForm1::AskSaveFileName() {
    // The dialog is kept for later saves, which is how the last confirmed name becomes the next
    // proposal. The window is its parent and deletes it.
    if (SaveDialog1 == nullptr)
        SaveDialog1 = new SaveIconDialog(this);
    return SaveDialog1->Execute();
}

void TForm1::ShowAboutModal() {
    if (ShowAboutHandler)
        ShowAboutHandler();
}

void TForm1::CloseMainWindow() {
    close();
}

}  // namespace korvanix
