// A bitmap picked in the window is read away from the window thread; tests
// that look at what the pick shows wait until the read has ended (shown, or
// its failure reported). The wait is for the end, however long it takes on a
// busy machine; the minute is only there so that a hang fails the test.
#pragma once

#include <QTest>

#include "ui/window/Unit1.h"

namespace korvanix::test {

inline bool WaitForLoad(TForm1& form) {
    return QTest::qWaitFor([&form] { return !form.Controller().Loading(); }, 60000);
}

}  // namespace korvanix::test
