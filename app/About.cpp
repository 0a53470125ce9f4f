/*
 * Builds and runs a small fixed-size dialog whose controls are placed by hand. The constructor
 * makes the controls and then decodes the picture, so showing the window only has to place it and
 * set the focus. The panel and the link report pointer moves and clicks through callbacks that
 * BuildControls fills with lambdas on the dialog. The surface under the pointer decides the link's
 * look: the link turns itself blue, the panel and the bare dialog turn it black again. Mouse,
 * keyboard and screen reader all end in the link's Click.
 */
#include "app/About.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QUrl>

#include "app/JpegPicture.h"
#include "app/ReportFailure.h"
#include "failure/Failure.h"
#include "failure/Messages.h"
#include "ui/common/FailureMessage.h"
#include "ui/common/ViewRect.h"
#include "ui/common/WindowPlacement.h"

TAboutBox* AboutBox = nullptr;

namespace korvanix {

namespace {

// The window's font: MS Sans Serif where it is installed, else the system's
// own sans-serif font.
QFont AboutFont(int pointSize) {
    const QString preferred = QStringLiteral("MS Sans Serif");
    const QString family = QFontDatabase::hasFamily(preferred)
                               ? preferred
                               : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QFont font(family);
    font.setPointSize(pointSize);
    return font;
}

// One bevel of the given width inside rect: topLeft colours the top and left
// edges, bottomRight the bottom and right ones.
void DrawBevel(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width) {
    // Ring i lies i pixels further in: with width 3 on a 249-pixel-wide rect the left edges are at
    // 0, 1, 2 and the right ones at 248, 247, 246. The top and left lines stop a pixel short,
    // which leaves the shared corners to bottomRight.
    for (int i = 0; i < width; ++i) {
        const QRect edge = rect.adjusted(i, i, -i, -i);
        painter.setPen(topLeft);
        painter.drawLine(edge.left(), edge.top(), edge.right() - 1, edge.top());
        painter.drawLine(edge.left(), edge.top(), edge.left(), edge.bottom() - 1);
        painter.setPen(bottomRight);
        painter.drawLine(edge.left(), edge.bottom(), edge.right(), edge.bottom());
        painter.drawLine(edge.right(), edge.top(), edge.right(), edge.bottom());
    }
}

QLabel* PlacedLabel(QWidget* parent, const char* text, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->move(left, top);
    // No layout manages these labels, so each must be sized to its text here.
    label->adjustSize();
    return label;
}

}  // namespace

AboutPanel::AboutPanel(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held down.
    setMouseTracking(true);
}

void AboutPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    DrawBevel(painter, rect(), shadow, highlight, kBevelWidth);  // outer, lowered
    // Starts where the outer bevel ends, at pixel 3, with the two colours swapped.
    DrawBevel(painter, rect().adjusted(kBevelWidth, kBevelWidth, -kBevelWidth, -kBevelWidth), highlight, shadow,
              kBevelWidth);  // inner, raised
}

void AboutPanel::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove)
        OnMouseMove();
    event->accept();
}

AboutPictureView::AboutPictureView(QWidget* parent) : QWidget(parent) {}

void AboutPictureView::SetPicture(const QImage& picture) {
    // QImage shares its pixel data, so this assignment copies no pixels.
    picture_ = picture;
    update();
}

QRect AboutPictureView::PictureRect() const {
    return StretchProportionalRect(picture_.size(), size());
}

void AboutPictureView::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // whole-pixel sampling
    painter.drawImage(PictureRect(), picture_);
}

namespace {

// A link for screen readers: named by its text, pressed as a click.
class AccessibleLink : public QAccessibleWidget {
public:
    explicit AccessibleLink(AboutLinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return static_cast<const AboutLinkLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
    // The press action is listed first, ahead of those the base class offers.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override {
        if (action == pressAction())
            static_cast<AboutLinkLabel*>(widget())->Click();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* LinkAccessible(const QString& className, QObject* object) {
    // Qt offers the object under the names of its class and base classes in turn. The match on the
    // name makes the cast valid, and null leaves the object to other factories.
    if (className == QLatin1String(AboutLinkLabel::staticMetaObject.className()) && object->isWidgetType())
        return new AccessibleLink(static_cast<AboutLinkLabel*>(object));
    return nullptr;
}

}  // namespace

AboutLinkLabel::AboutLinkLabel(QWidget* parent) : QLabel(parent) {
    // A static local is initialised once, so the factory is installed with the first label and not
    // again for later ones.
    static const bool installed = (QAccessible::installFactory(LinkAccessible), true);
    Q_UNUSED(installed);
    setMouseTracking(true);
    // Lets the label take the focus by Tab as well as by click; without focus, keyPressEvent would
    // not get Enter.
    setFocusPolicy(Qt::StrongFocus);
}

void AboutLinkLabel::Click() {
    // Calling an empty std::function throws, so a label without a handler ignores the click.
    if (OnClick)
        OnClick();
}

void AboutLinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();  // the window's default button must not see it
            Click();
            return;
        default:
            QLabel::keyPressEvent(event);
    }
}

// The focus shows as the style's focus frame around the text.
void AboutLinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

void AboutLinkLabel::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove)
        OnMouseMove();
    event->accept();  // the panel behind must not see it
}

void AboutLinkLabel::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held clears the flag, so the left release that
    // follows is no click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void AboutLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the label that got the press, even when the pointer has left it,
    // hence the test against rect().
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    // Runs last, when the flag is reset and the event accepted, because the handler may do
    // anything, even open another window.
    if (click)
        Click();
}

}  // namespace korvanix

TAboutBox::TAboutBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      OpenAddress([](const QUrl& address) { return QDesktopServices::openUrl(address); }) {
    setWindowTitle(QString::fromUtf8(korvanix::kAboutCaption));
    setFixedSize(266, 213);
    // Must come before BuildControls: the labels inherit this font and are measured with it as
    // they are made.
    setFont(korvanix::AboutFont(8));
    setMouseTracking(true);
    BuildControls();

    QFile stored(QString::fromUtf8(korvanix::kAboutPictureResource));
    // A resource that cannot be opened is passed on as empty bytes.
    LoadPicture(stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray());
}

TAboutBox::~TAboutBox() {
    // Another instance going away must not clear the pointer to the current one.
    if (AboutBox == this)
        AboutBox = nullptr;
}

void TAboutBox::BuildControls() {
    using namespace korvanix;
    Panel1 = new AboutPanel(this);
    // Positions are in pixels of the 266 by 213 window: the panel ends at 8 + 169 = 177, the
    // button spans 182 to 207.
    Panel1->setGeometry(8, 8, 249, 169);
    Panel1->OnMouseMove = [this] { Panel1MouseMove(); };

    ProductName = new QLabel(QString::fromUtf8(kAboutProductName), Panel1);
    QFont bold = AboutFont(10);
    bold.setBold(true);
    // Set before adjustSize, which would otherwise measure the text in the smaller, lighter font.
    ProductName->setFont(bold);
    ProductName->move(88, 8);
    ProductName->adjustSize();

    Version = PlacedLabel(Panel1, kAboutVersion, 110, 29);
    Copyright = PlacedLabel(Panel1, kAboutCopyright, 55, 42);

    // The address has no blank to wrap at, so it stays one line sized to its text.
    Comments = new AboutLinkLabel(Panel1);
    Comments->setText(QString::fromUtf8(kAboutWebAddressText));
    Comments->move(63, 61);
    Comments->adjustSize();
    Comments->OnMouseMove = [this] { CommentsMouseMove(); };
    // A failure to open the address is reported here, not left to unwind
    // through the toolkit.
    Comments->OnClick = [this] {
        try {
            CommentsClick();
        } catch (...) {
            ReportFailure(FailureMessage(std::current_exception()));
        }
    };

    Image1 = new AboutPictureView(Panel1);
    Image1->setGeometry(68, 77, 105, 81);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(95, 182, 75, 25);
    OKButton->setDefault(true);
    // Ends a modal run with result 1, the value of QDialog::Accepted, and hides the window without
    // deleting it.
    connect(OKButton, &QPushButton::clicked, this, [this] { done(1); });
}

void TAboutBox::LoadPicture(const QByteArray& jpegBytes) {
    Image1->SetPicture(korvanix::DecodeJpeg(jpegBytes).Image);
}

// The exception is caught by the OnClick lambda in BuildControls; any other caller has to handle
// it itself.
void TAboutBox::CommentsClick() {
    const QUrl address(QString::fromUtf8(korvanix::kAboutWebAddress));
    if (!OpenAddress(address))
        throw korvanix::Exception(korvanix::WithWhy(korvanix::OpenFailedMessage(korvanix::kAboutWebAddress),
                                                    korvanix::messages::kNoAddressHandler));
}

void TAboutBox::CommentsMouseMove() {
    SetCommentsLook(Qt::blue, Qt::PointingHandCursor);
}

void TAboutBox::FormMouseMove() {
    SetCommentsLook(Qt::black, Qt::ArrowCursor);
}

// Needed beside FormMouseMove because the panel accepts its moves, so the dialog never sees them.
void TAboutBox::Panel1MouseMove() {
    SetCommentsLook(Qt::black, Qt::ArrowCursor);
}

void TAboutBox::SetCommentsLook(const QColor& colour, Qt::CursorShape cursor) {
    // Starts from the label's present palette so that its other colours are kept.
    QPalette palette = Comments->palette();
    palette.setColor(QPalette::WindowText, colour);
    Comments->setPalette(palette);
    Comments->setCursor(cursor);
}

void TAboutBox::setVisible(bool visible) {
    // Placed before the base call, so the window appears in its final position. The flag is set
    // even when no screen was found, so centring is tried just once.
    if (visible && !placed_) {
        CentreOnActiveMonitor();
        placed_ = true;
    }
    QDialog::setVisible(visible);
    // Each showing starts on OK, even if the link had the focus when the window was last closed.
    if (visible)
        OKButton->setFocus();
}

void TAboutBox::CentreOnActiveMonitor() {
    const QWidget* active = QApplication::activeWindow();
    // With no active window in this program, the primary screen is used.
    const QScreen* screen = active != nullptr ? active->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // An explicit place also keeps the dialog from re-centring itself on
    // later showings.
    korvanix::CentreByFrame(*this, [monitor = screen->geometry()] { return monitor; });
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    // No button cancels this window, so Escape does nothing; Enter still
    // presses the default button.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::mouseMoveEvent(QMouseEvent* event) {
    FormMouseMove();
    event->accept();
}
