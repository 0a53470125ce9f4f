#include <gtest/gtest.h>

#include <QApplication>

#include "ui/tree/ShellReaderProcess.h"

int main(int argc, char** argv) {
    // ctest sets the offscreen platform; a run by hand must not need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no application, whose warnings would mix with the list.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    korvanix::StartReaderProcess();  // as the program does, while this is the only thread
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
