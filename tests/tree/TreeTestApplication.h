// The tests' application object. Like the program's own, it catches a
// failure that escapes the handling of an event; here it keeps the text so
// a test can see what reached the failure handler.
#pragma once

#include <QApplication>
#include <QStringList>

#include "Errors.h"

class TreeTestApplication : public QApplication {
public:
    TreeTestApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const korvanix::Exception& failure) {
            failures << QString::fromStdString(failure.Message());
            return false;
        }
    }

    static TreeTestApplication* Instance() { return static_cast<TreeTestApplication*>(qApp); }

    QStringList failures;
};
