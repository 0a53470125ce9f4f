// One application object for the whole test program, as in the real program.
#include <gtest/gtest.h>

#include "app/Application.h"

int main(int argc, char** argv) {
    // ctest sets the offscreen platform; listing the tests at build time runs
    // without it, and must not need a display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    korvanix::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
