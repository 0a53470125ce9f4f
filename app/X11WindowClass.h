// The window class that X11 docks and task bars tie a window to its launcher
// by. Qt takes the application name for it, which here is the title; the
// class must be the desktop entry's name instead (as Wayland's app id is).
#pragma once

#include <QGuiApplication>
#include <QString>

namespace korvanix {

// From now on, every window the application creates on an X11 display gets
// windowClass as its class. Nothing on other platforms.
void UseX11WindowClass(QGuiApplication& application, const QString& windowClass);

}  // namespace korvanix
