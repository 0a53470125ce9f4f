// A picture view (the source view Image1, the target view Image2): holds no
// picture, a bitmap or an icon, and owns it. A bitmap is stretched into the
// view keeping its proportions, from the top-left corner, opaque. Loading it
// reads only the pixels that this drawing (at the screen's device pixels)
// and the icons of every size take; the drawing is made once per change, not
// on every paint. An icon is drawn at its own size from the top-left corner
// with its transparency. Outside the picture whatever lies behind the view
// shows.
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include "convert/icon/Icon.h"
#include "convert/icon/IconSizes.h"
#include "convert/sampling/SampledPicture.h"

namespace korvanix {

class BitmapLoading;

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);
    ~PictureView() override;

    void Clear();  // holds no picture
    bool HasPicture() const { return kind_ != Kind::None; }

    // Reads a Windows bitmap file into the view's bitmap. On failure the view
    // holds an empty bitmap and the failure is raised.
    void LoadBitmap(const QString& path);
    // The same away from the window thread (BitmapLoading): the view holds
    // an empty bitmap meanwhile. Once read, on the window thread, the view
    // shows the bitmap, or keeps the empty one when the read failed, and
    // then finished runs with the failure (null when none). A Clear, a
    // LoadBitmap or another start before that leaves this read unseen.
    void StartLoadingBitmap(const QString& path, std::function<void(std::exception_ptr failure)> finished);
    bool Loading() const;
    // The view's bitmap as loaded; empty when the view holds none.
    const SampledPicture& Bitmap() const { return picture_; }
    bool HoldsBitmap() const { return kind_ == Kind::Bitmap; }
    // The icon of width x height made of the view's bitmap (of an empty one
    // when the view holds none); width and height are one of kIconSides.
    TIcon ConvertBitmap(int width, int height) const;

    void SetIcon(const TIcon& icon);
    // The view's icon; empty when the view holds none.
    TIcon Icon() const;
    bool HoldsIcon() const { return kind_ == Kind::Icon; }

    // Where the picture is drawn in the view.
    QRect PictureRect() const;
    // What a paint draws at PictureRect's top-left (null when nothing); a
    // bitmap is sampled at the screen's device pixels. On a screen of another
    // density than at loading, the pixels read for the drawing are sampled
    // again to the new size.
    const QImage& Rendered() const { return rendered_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Kind { None, Bitmap, Icon };
    void Render();
    QImage SampledAtDevicePixels() const;
    // The size in device pixels of the drawing of a picture of that size.
    QSize DrawnSize(QSize picture) const;
    // The same as a function a reader may call on any thread.
    DrawnSizeFor DrawnSizeForReader() const;

    Kind kind_ = Kind::None;
    SampledPicture picture_;
    TIcon icon_;
    QImage rendered_;
    std::unique_ptr<BitmapLoading> loading_;
};

}  // namespace korvanix
