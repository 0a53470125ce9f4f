#include "app/ErrorBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

#include "app/AccessibleAlert.h"
#include "ui/common/WindowPlacement.h"

#include <algorithm>

namespace korvanix {

namespace {

constexpr int kIconSize = 32;

const QString kDivider = QString(27, QLatin1Char('-'));
const QString kLineEnd = QStringLiteral("\r\n");

QScreen* ScreenOf(const QWidget* widget) {
    if (widget && widget->screen())
        return widget->screen();
    return QGuiApplication::primaryScreen();
}

// The box's text: wrapped at word boundaries so that no line is wider than
// the given width, and inside a word only where the word alone is wider;
// tabs expanded; sized exactly to what it draws.
class MessageText : public QWidget {
public:
    MessageText(const QString& text, int maxWidth, QWidget* parent)
        : QWidget(parent), text_(WithLineSeparators(text)), maxWidth_(maxWidth) {
        setFont(QApplication::font("QMessageBoxLabel"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        QTextLayout layout(text_, font());
        return LaidOut(layout).toAlignedRect().size();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QTextLayout layout(text_, font());
        LaidOut(layout);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        layout.draw(&painter, QPointF(0, 0));
    }

private:
    // CR LF, CR and LF each end a line.
    static QString WithLineSeparators(QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        return text;
    }

    // Lays the text out in lines of at most maxWidth_; returns the bounds.
    QRectF LaidOut(QTextLayout& layout) const {
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTabStopDistance(8 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x')));
        layout.setTextOption(option);
        const qreal leading = QFontMetricsF(font()).leading();
        qreal height = 0;
        qreal width = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(maxWidth_);
            if (height > 0)
                height += leading;
            line.setPosition(QPointF(0, height));
            height += line.height();
            width = std::max(width, line.naturalTextWidth());
        }
        layout.endLayout();
        return QRectF(0, 0, width, height);
    }

    QString text_;
    int maxWidth_;
};

// How wide the box must be for window decorations to show its whole title.
// Qt's own decorations under Wayland centre the title in the title bar and
// cut it at the minimise, maximise and close buttons, which with the frame
// take about 80 pixels on the right: the box needs the title's width and
// twice that. The title is measured bold at 14 pixels, as those decorations
// draw it, which is larger than most window managers' title fonts.
int WidthForWholeTitle(const QString& title) {
    constexpr int kDecorationAllowance = 2 * 80;
    QFont font = QApplication::font();
    font.setPixelSize(14);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kDecorationAllowance;
}

int HalfScreenWidth(const QWidget* owner) {
    const QScreen* screen = ScreenOf(owner);
    return screen ? std::max(1, screen->geometry().width() / 2) : 320;
}

// The tallest the text may be for the whole box, frame and OK button
// included, to fit the screen's free area.
int TallestText(const QWidget* owner, const QLayout& layout, const QPushButton& okButton) {
    const QScreen* screen = ScreenOf(owner);
    if (!screen)
        return QWIDGETSIZE_MAX;
    const QMargins margins = layout.contentsMargins();
    const int rest = margins.top() + margins.bottom() + layout.spacing() + okButton.sizeHint().height();
    return std::max(kIconSize, screen->availableGeometry().height() - kFrameAllowance - rest);
}

// The text as it is when it fits that height; otherwise a view of that
// height that scrolls it, with the scroll bar beside it.
QWidget* FittedToHeight(MessageText* text, int tallest, QWidget* parent) {
    const QSize size = text->sizeHint();
    if (size.height() <= tallest)
        return text;
    auto* view = new QScrollArea(parent);
    view->setObjectName(QStringLiteral("textView"));
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->viewport()->setAutoFillBackground(false);
    view->setWidget(text);
    text->resize(size);
    view->setFixedSize(size.width() + view->verticalScrollBar()->sizeHint().width(), tallest);
    return view;
}

// The stop icon at the screen's device pixels: the style's own where it has
// one that large, else drawn here, a red disc with a white cross.
QPixmap StopIcon(const QWidget& box) {
    const qreal ratio = box.devicePixelRatioF();
    const QIcon styleIcon = box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box);
    const QSize wanted = QSize(kIconSize, kIconSize) * ratio;
    if (styleIcon.actualSize(wanted).width() >= wanted.width())
        return styleIcon.pixmap(QSize(kIconSize, kIconSize), ratio);
    QPixmap pixmap(wanted);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x00, 0x00), 1));
    painter.setBrush(QColor(0xd0, 0x10, 0x10));
    painter.drawEllipse(QRectF(1.5, 1.5, kIconSize - 3, kIconSize - 3));
    painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(11, 11), QPointF(21, 21));
    painter.drawLine(QPointF(21, 11), QPointF(11, 21));
    return pixmap;
}

}  // namespace

ErrorBox::ErrorBox(const QString& title, const QString& text, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      text_(text) {
    InstallAccessibleAlert();  // a screen reader hears the box as an alert reading its message
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);

    auto* icon = new QLabel(this);
    icon->setPixmap(StopIcon(*this));
    icon->setFixedSize(kIconSize, kIconSize);

    auto* message = new MessageText(text, HalfScreenWidth(owner), this);
    message->setObjectName(QStringLiteral("text"));

    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(icon, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    // A short text beside the icon's middle; one too tall for the screen scrolls.
    layout->addWidget(FittedToHeight(message, TallestText(owner, *layout, *okButton), this), 0, 1,
                      Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(okButton, 1, 0, 1, 2, Qt::AlignHCenter);
    // The text's column widens the box, when needed, so the title shows whole.
    const QMargins margins = layout->contentsMargins();
    layout->setColumnMinimumWidth(1, WidthForWholeTitle(title) - margins.left() - margins.right() - kIconSize -
                                         std::max(0, layout->horizontalSpacing()));
    okButton->setFocus();
}

QString ErrorBox::ClipboardText() const {
    QString captions;
    for (const QPushButton* button : findChildren<QPushButton*>())
        captions += QString(button->text()).remove(QLatin1Char('&')) + QStringLiteral("   ");
    return kDivider + kLineEnd + windowTitle() + kLineEnd + kDivider + kLineEnd + text_ + kLineEnd + kDivider +
           kLineEnd + captions + kLineEnd + kDivider + kLineEnd;
}

int ErrorBox::Run() {
    adjustSize();
    CentreOnScreen();
    return exec();
}

void ErrorBox::ShowModal(const QString& title, const QString& text) {
    QPointer<QWidget> owner = QApplication::activeWindow();
    // Held by a guarded pointer: if the owner goes away while the box shows,
    // it takes the box with it.
    QPointer<ErrorBox> box = new ErrorBox(title, text, owner);
    box->Run();
    delete box.data();
    // The window that was active gets the input back, with its focused control.
    if (owner && owner->isVisible())
        owner->activateWindow();
}

void ErrorBox::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_C && modifiers == Qt::ControlModifier) {
        CopyToClipboard();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Enter clicks OK, Escape rejects
}

void ErrorBox::CentreOnScreen() {
    const QScreen* screen = ScreenOf(parentWidget());
    if (!screen)
        return;
    CentreByFrame(*this, [area = screen->availableGeometry()] { return area; });
}

void ErrorBox::CopyToClipboard() {
    QApplication::beep();
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(ClipboardText());
}

void ShowErrorBox(const QString& text) {
    ErrorBox::ShowModal(QStringLiteral("Error"), text);
}

}  // namespace korvanix
