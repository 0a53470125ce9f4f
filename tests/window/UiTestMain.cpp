// Runs the tests inside a QApplication. ctest sets the offscreen platform;
// listing the tests at build time runs without it and must not need a
// display either.
#include <QApplication>

#include <gtest/gtest.h>

#include "ui/tree/ShellReaderProcess.h"

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    korvanix::StartReaderProcess();  // as the program does, while this is the only thread
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
