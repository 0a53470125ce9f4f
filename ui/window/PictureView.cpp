#include "PictureView.h"

#include <QFile>
#include <QPainter>

#include "BitmapSampling.h"
#include "FileNames.h"
#include "IconToImage.h"
#include "ViewRect.h"

namespace korvanix {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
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

TIcon PictureView::Icon() const { return kind_ == Kind::Icon ? icon_ : TIcon(); }

QRect PictureView::PictureRect() const {
    QSize picture;
    if (kind_ == Kind::Bitmap) picture = QSize(bitmap_.Width(), bitmap_.Height());
    if (kind_ == Kind::Icon) picture = QSize(icon_.Width(), icon_.Height());
    return StretchProportionalRect(picture, size());
}

void PictureView::Render() {
    switch (kind_) {
    case Kind::None: rendered_ = QImage(); break;
    case Kind::Bitmap: rendered_ = SampleBitmap(bitmap_, PictureRect().size()); break;
    case Kind::Icon: rendered_ = IconToImage(icon_); break;
    }
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    if (rendered_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(PictureRect().topLeft(), rendered_);
}

void PictureView::resizeEvent(QResizeEvent*) {
    if (kind_ == Kind::Bitmap) Render();
}

}  // namespace korvanix
