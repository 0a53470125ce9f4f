#include "app/X11WindowClass.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QEvent>
#include <QFileInfo>
#include <QPlatformSurfaceEvent>
#include <QWindow>

namespace korvanix {
namespace {

// Sets WM_CLASS on each window right after Qt has created it on the X
// server, before it is mapped.
class WindowClassSetter : public QObject {
public:
    WindowClassSetter(xcb_connection_t* connection, QByteArray value, QObject* parent)
        : QObject(parent), connection_(connection), value_(std::move(value)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
            if (auto* window = qobject_cast<QWindow*>(watched))
                xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                                    XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, uint32_t(value_.size()), value_.constData());
        }
        return false;
    }

private:
    xcb_connection_t* connection_;
    QByteArray value_;  // instance and class, each ending in a zero byte
};

}  // namespace

void UseX11WindowClass(QGuiApplication& application, const QString& windowClass) {
    // The offscreen platform may answer for X11 too, without a connection.
    auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr || x11->connection() == nullptr)
        return;
    // The instance name as the X11 conventions have it, and as Qt gives it.
    QByteArray instance = qgetenv("RESOURCE_NAME");
    if (instance.isEmpty())
        instance = QFileInfo(QCoreApplication::arguments().value(0)).fileName().toLocal8Bit();
    const QByteArray value = instance + '\0' + windowClass.toLocal8Bit() + '\0';
    application.installEventFilter(new WindowClassSetter(x11->connection(), value, &application));
}

}  // namespace korvanix
