#include "PictureView.h"

#include <QAccessibleWidget>
#include <QFile>
#include <QPainter>

#include "BitmapSampling.h"
#include "IconToImage.h"
#include "ui/common/FileNames.h"
#include "ui/common/ViewRect.h"

namespace korvanix {

namespace {

// Screen readers announce a picture view as a graphic.
QAccessibleInterface* PictureViewAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(PictureView::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    static const bool announced = (QAccessible::installFactory(PictureViewAccessible), true);
    Q_UNUSED(announced);
    setAutoFillBackground(false);  // what lies behind shows outside the picture
    setFocusPolicy(Qt::NoFocus);
}

void PictureView::Clear() {
    kind_ = Kind::None;
    bitmap_ = TBitmap();
    icon_ = TIcon();
    Render();
}

TBitmap& PictureView::Bitmap() {
    if (kind_ != Kind::Bitmap) {
        Clear();
        kind_ = Kind::Bitmap;
    }
    return bitmap_;
}

void PictureView::LoadBitmap(const QString& path) {
    Clear();
    kind_ = Kind::Bitmap;  // a failed load leaves this empty bitmap
    bitmap_.LoadFromFile(FileNameBytes(path).toStdString());
    Render();
}

void PictureView::SetIcon(const TIcon& icon) {
    bitmap_ = TBitmap();
    icon_ = icon;
    kind_ = Kind::Icon;
    Render();
}

TIcon PictureView::Icon() const {
    return kind_ == Kind::Icon ? icon_ : TIcon();
}

QRect PictureView::PictureRect() const {
    QSize picture;
    if (kind_ == Kind::Bitmap)
        picture = QSize(bitmap_.Width(), bitmap_.Height());
    if (kind_ == Kind::Icon)
        picture = QSize(icon_.Width(), icon_.Height());
    return StretchProportionalRect(picture, size());
}

void PictureView::Render() {
    switch (kind_) {
        case Kind::None:
            rendered_ = QImage();
            break;
        case Kind::Bitmap:
            rendered_ = SampledAtDevicePixels();
            break;
        case Kind::Icon:
            rendered_ = IconToImage(icon_);
            break;
    }
    update();
}

// On a high-density screen the bitmap is sampled at the screen's own pixels,
// not at the view's logical pixels, so that it is not doubled up afterwards.
QImage PictureView::SampledAtDevicePixels() const {
    const qreal ratio = devicePixelRatioF();
    const QSize logical = PictureRect().size();
    QImage image = SampleBitmap(bitmap_, QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
    image.setDevicePixelRatio(ratio);
    return image;
}

void PictureView::paintEvent(QPaintEvent*) {
    if (kind_ == Kind::Bitmap && rendered_.devicePixelRatio() != devicePixelRatioF())
        rendered_ = SampledAtDevicePixels();  // the view went to a screen of another density
    if (rendered_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(PictureRect().topLeft(), rendered_);
}

void PictureView::resizeEvent(QResizeEvent*) {
    if (kind_ == Kind::Bitmap)
        Render();
}

}  // namespace korvanix
