// A fixture of tests on Korvanix installed from this build folder into a
// temporary prefix, once for each suite.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/packaging/PackagingHelpers.h"

namespace korvanix::test {

class Installed : public testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new TemporaryFolder;
        install_ = new CommandResult(RunCommand(Quoted(KORVANIX_CMAKE) + " --install " + Quoted(KORVANIX_BUILD_DIR) +
                                                " --prefix " + Quoted(prefix_->Path().string())));
    }
    static void TearDownTestSuite() {
        delete install_;
        delete prefix_;
    }
    void SetUp() override { ASSERT_EQ(install_->status, 0) << install_->output; }

    static std::filesystem::path At(const std::string& relative) { return prefix_->Path() / relative; }

    static inline TemporaryFolder* prefix_ = nullptr;
    static inline CommandResult* install_ = nullptr;
};

}  // namespace korvanix::test
