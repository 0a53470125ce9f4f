/*
 * Shows either a sampled bitmap or an icon, with kind_ telling which one counts. Painting draws
 * rendered_, an image prepared beforehand: changes of content go through Render, which rebuilds it
 * and asks for a repaint. Both ways of loading begin with Clear, which cancels a read still under
 * way, so a late result cannot replace a newer picture.
 */
#include "ui/window/PictureView.h"

#include <QAccessibleWidget>
#include <QPainter>

#include "convert/icon/IconConversion.h"
#include "ui/common/FileNames.h"
#include "ui/common/ViewRect.h"
#include "ui/window/BitmapLoading.h"
#include "ui/window/BitmapSampling.h"
#include "ui/window/IconToImage.h"

namespace korvanix {

namespace {

// Screen readers announce a picture view as a graphic.
QAccessibleInterface* PictureViewAccessible(const QString& className, QObject* object) {
    // A null answer leaves the object to Qt's other accessibility factories.
    if (className == QLatin1String(PictureView::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent), loading_(std::make_unique<BitmapLoading>(this)) {
    // The static's initialiser runs once, so the factory is installed with the first view and not
    // again for later ones.
    static const bool announced = (QAccessible::installFactory(PictureViewAccessible), true);
    Q_UNUSED(announced);
    setAutoFillBackground(false);  // what lies behind shows outside the picture
    setFocusPolicy(Qt::NoFocus);
}

PictureView::~PictureView() = default;

void PictureView::Clear() {
    loading_->Cancel();
    kind_ = Kind::None;
    picture_ = SampledPicture();
    icon_ = TIcon();
    Render();
}

void PictureView::LoadBitmap(const QString& path) {
    Clear();
    kind_ = Kind::Bitmap;  // a failed load leaves this empty bitmap
    // If the read raises, the Render below is skipped; Clear has already emptied the drawn image,
    // so no old picture stays.
    picture_ = ReadSampledPictureFile(FileNameBytes(path).toStdString(), WindowIconSizes(), DrawnSizeForReader());
    Render();
}

void PictureView::StartLoadingBitmap(const QString& path, std::function<void(std::exception_ptr failure)> finished) {
    Clear();
    kind_ = Kind::Bitmap;  // a failed load leaves this empty bitmap
    // The name's bytes and the size function are made here, on the window thread. The function
    // holds copies of the view's size and density, so the reader does not touch the widget.
    loading_->Start(FileNameBytes(path).toStdString(), DrawnSizeForReader(),
                    [this, finished = std::move(finished)](SampledPicture picture, std::exception_ptr failure) {
                        // After a failure this picture is empty, and Render then yields a null
                        // image.
                        picture_ = std::move(picture);
                        Render();
                        // Called last, so that the callback finds the view already holding the
                        // outcome.
                        finished(failure);
                    });
}

bool PictureView::Loading() const {
    return loading_->Pending();
}

TIcon PictureView::ConvertBitmap(int width, int height) const {
    // Works from picture_, not from rendered_, which is only the image for the screen.
    TBitmap standIn = picture_.StandIn(width, height);
    return CreateIconFromBitmap(standIn, width, height);
}

void PictureView::SetIcon(const TIcon& icon) {
    picture_ = SampledPicture();
    icon_ = icon;
    kind_ = Kind::Icon;
    Render();
}

TIcon PictureView::Icon() const {
    return kind_ == Kind::Icon ? icon_ : TIcon();
}

QRect PictureView::PictureRect() const {
    QSize picture;
    // With no picture the size stays invalid, as a default QSize is.
    if (kind_ == Kind::Bitmap)
        picture = QSize(picture_.Width(), picture_.Height());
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
    QImage image = SampleDrawing(picture_, DrawnSize(QSize(picture_.Width(), picture_.Height())));
    // Tells the painter that these are device pixels: an image 150 wide at ratio 1.5 covers 100
    // logical pixels.
    image.setDevicePixelRatio(devicePixelRatioF());
    return image;
}

QSize PictureView::DrawnSize(QSize picture) const {
    // Uses the very function given to the reader, so an unchanged view samples at the size the
    // file was read for.
    const DrawnSizeFor drawnSize = DrawnSizeForReader();
    const PixelSize drawn = drawnSize(picture.width(), picture.height());
    return QSize(drawn.width, drawn.height);
}

DrawnSizeFor PictureView::DrawnSizeForReader() const {
    return [view = size(), ratio = devicePixelRatioF()](int w, int h) {
        const QSize logical = StretchProportionalRect(QSize(w, h), view).size();
        // Fits in logical pixels first, then scales: a fitted 100 x 50 at ratio 1.5 becomes 150 x
        // 75.
        return PixelSize{qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
    };
}

void PictureView::paintEvent(QPaintEvent*) {
    // The ratio stored in the image shows which density it was made for. Sampling again uses the
    // pixels already held; the file is not read again.
    if (kind_ == Kind::Bitmap && rendered_.devicePixelRatio() != devicePixelRatioF())
        rendered_ = SampledAtDevicePixels();  // the view went to a screen of another density
    if (rendered_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(PictureRect().topLeft(), rendered_);
}

void PictureView::resizeEvent(QResizeEvent*) {
    // Only a bitmap's image depends on the view's size. An icon keeps its image, and its place is
    // worked out at each paint.
    if (kind_ == Kind::Bitmap)
        Render();
}

}  // namespace korvanix
