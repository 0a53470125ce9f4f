// The About window: the product's name and version, the maker's notice, the
// maker's web address as a link and the About picture on a framed panel, and
// one OK button. Created hidden at start-up, shown modally from the main
// window's Help menu; closing it hides it again.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QWidget>
#include <functional>

#include "Version.h"

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPushButton;
class QUrl;

namespace korvanix {

inline constexpr const char* kAboutCaption = KORVANIX_PRODUCT_TITLE;
inline constexpr const char* kAboutProductName = "Korvanix";
inline constexpr const char* kAboutVersion = "V" KORVANIX_VERSION_SHORT;
inline constexpr const char* kAboutCopyright = "\u00a9 2026 Korvanix Works";
inline constexpr const char* kAboutWebAddress = "https://www.example.org/korvanix";
// The address as the label writes it: without the scheme, so that it fits the
// panel in the wider sans-serif fonts of Linux desktops.
inline constexpr const char* kAboutWebAddressText = "www.example.org/korvanix";
inline constexpr const char* kAboutPictureResource = ":/assets/about/about.jpg";

// The framed panel: a lowered outer and a raised inner soft bevel, each three
// pixels wide, over the window's colour. Tells of pointer moves over its own
// surface.
class AboutPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBevelWidth = 3;
    explicit AboutPanel(QWidget* parent = nullptr);
    std::function<void()> OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// The picture view: the picture stretched to fit with its proportions kept,
// against the view's top-left corner, by whole-pixel sampling. Without a
// picture it draws nothing.
class AboutPictureView : public QWidget {
    Q_OBJECT
public:
    explicit AboutPictureView(QWidget* parent = nullptr);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// The web-address label: tells of pointer moves over it and of clicks
// (pressed and released on the label with the left button).
class AboutLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit AboutLinkLabel(QWidget* parent = nullptr);
    std::function<void()> OnMouseMove;
    std::function<void()> OnClick;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace korvanix

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    // The window stays hidden until shown; its picture is decoded now.
    explicit TAboutBox(QWidget* owner = nullptr);
    ~TAboutBox() override;

    korvanix::AboutPanel* Panel1;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    korvanix::AboutLinkLabel* Comments;
    korvanix::AboutPictureView* Image1;
    QPushButton* OKButton;

    // Opens the web address with the desktop's default handler; the window
    // stays open. When the desktop has no handler for it, raises
    // "Open of <address> failed" with the reason on a second line.
    void CommentsClick();
    // Asks the desktop to open an address; false when it has no handler.
    std::function<bool(const QUrl&)> OpenAddress;
    // Blue label with the hand pointer.
    void CommentsMouseMove();
    // Black label with the arrow pointer.
    void FormMouseMove();
    void Panel1MouseMove();

    // Decodes the JPEG into Image1; one that cannot be decoded leaves it empty.
    void LoadPicture(const QByteArray& jpegBytes);

    // The first showing centres the window on the monitor of the active
    // window; later showings keep the place it was left at.
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void BuildControls();
    void CentreOnActiveMonitor();
    void SetCommentsLook(const QColor& colour, Qt::CursorShape cursor);

    bool placed_ = false;
};

extern TAboutBox* AboutBox;
