// A picture view (the source view Image1, the target view Image2): holds no
// picture, a bitmap or an icon, and owns it. A bitmap is stretched into the
// view keeping its proportions, from the top-left corner, opaque; it is
// sampled into a view-sized image once per change, not on every paint. An
// icon is drawn at its own size from the top-left corner with its
// transparency. Outside the picture whatever lies behind the view shows.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include "convert/image/Bitmap.h"
#include "convert/icon/Icon.h"

namespace korvanix {

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void Clear();  // holds no picture
    bool HasPicture() const { return kind_ != Kind::None; }

    // Reads a Windows bitmap file into the view's bitmap. On failure the view
    // holds an empty bitmap and the failure is raised.
    void LoadBitmap(const QString& path);
    // The view's bitmap; a view without one is given an empty bitmap first.
    TBitmap& Bitmap();
    bool HoldsBitmap() const { return kind_ == Kind::Bitmap; }

    void SetIcon(const TIcon& icon);
    // The view's icon; empty when the view holds none.
    TIcon Icon() const;
    bool HoldsIcon() const { return kind_ == Kind::Icon; }

    // Where the picture is drawn in the view.
    QRect PictureRect() const;
    // What a paint draws at PictureRect's top-left (null when nothing); a
    // bitmap is sampled at the screen's device pixels.
    const QImage& Rendered() const { return rendered_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Kind { None, Bitmap, Icon };
    void Render();
    QImage SampledAtDevicePixels() const;

    Kind kind_ = Kind::None;
    TBitmap bitmap_;
    TIcon icon_;
    QImage rendered_;
};

}  // namespace korvanix
