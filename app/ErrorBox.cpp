#include "ErrorBox.h"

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
#include <QStyle>
#include <QTextLayout>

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

int HalfScreenWidth(const QWidget* owner) {
    const QScreen* screen = ScreenOf(owner);
    return screen ? std::max(1, screen->geometry().width() / 2) : 320;
}

}  // namespace

ErrorBox::ErrorBox(const QString& title, const QString& text, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      text_(text) {
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(kIconSize, kIconSize));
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
    layout->addWidget(message, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);  // a short text beside the icon's middle
    layout->addWidget(okButton, 1, 0, 1, 2, Qt::AlignHCenter);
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
