// Shows the busy cursor over the whole application for the lifetime of the
// object, also when a failure ends that lifetime early. Work that may take
// longer than a blink on the window thread holds one.
#pragma once

#include <QGuiApplication>

namespace korvanix {

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace korvanix
