// The Debian package made by `cpack -G DEB`: its control fields, declared
// dependencies and contents. One cpack run serves every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/packaging/PackagingHelpers.h"

namespace fs = std::filesystem;
using namespace korvanix::test;

namespace {

// Builds the package once and lets each test examine it with command-line tools. The suite's
// set-up runs cpack into a temporary folder and collects the .deb files found there; the folder,
// the command's result and the list are static, so the tests share them. Before each test, SetUp
// requires that dpkg-deb is known, that cpack succeeded and that exactly one package came out. The
// tests rely on this when they take packages_.front().
class DebianPackage : public testing::Test {
protected:
    static void SetUpTestSuite() {
        output_ = new TemporaryFolder;
        pack_ = new CommandResult(RunCommand(Quoted(KORVANIX_CPACK) + " -G DEB --config " +
                                             Quoted(std::string(KORVANIX_BUILD_DIR) + "/CPackConfig.cmake") + " -B " +
                                             Quoted(output_->Path().string())));
        // A failed cpack run is not reported here. SetUp checks the status and shows the output in
        // each test.
        for (const auto& entry : fs::directory_iterator(output_->Path()))
            if (entry.path().extension() == ".deb")
                packages_.push_back(entry.path());
    }
    static void TearDownTestSuite() {
        delete pack_;
        delete output_;
        // The list outlives the suite, so without this a repeated run in the same process would
        // find two packages and fail.
        packages_.clear();
    }
    void SetUp() override {
        ASSERT_STRNE(KORVANIX_DPKG_DEB, "") << "dpkg-deb is not installed";
        ASSERT_EQ(pack_->status, 0) << pack_->output;
        ASSERT_EQ(packages_.size(), 1u) << pack_->output;
    }

    static std::string Field(const std::string& name) {
        CommandResult field =
            RunCommand(Quoted(KORVANIX_DPKG_DEB) + " -f " + Quoted(packages_.front().string()) + " " + name);
        // Line ends are cut only at the end of the output, so values compare exactly and a field
        // of several lines keeps its inner ones.
        while (!field.output.empty() && field.output.back() == '\n')
            field.output.pop_back();
        return field.output;
    }

    static TemporaryFolder* output_;
    static CommandResult* pack_;
    static std::vector<fs::path> packages_;
};

TemporaryFolder* DebianPackage::output_ = nullptr;
CommandResult* DebianPackage::pack_ = nullptr;
std::vector<fs::path> DebianPackage::packages_;

TEST_F(DebianPackage, ControlFieldsNameThePackageAndItsMaintainer) {
    EXPECT_EQ(Field("Package"), "korvanix");
    // Only the start is compared, so a revision after the version, as in 1.0.0-1, passes.
    EXPECT_EQ(Field("Version").rfind("1.0.0", 0), 0u) << Field("Version");
    EXPECT_EQ(Field("Maintainer"), "Korvanix Works <maintainers@example.org>");
    EXPECT_EQ(Field("Section"), "graphics");
    // The field has lost its line end while the command's output still has one, so it is added
    // back for the comparison.
    EXPECT_EQ(Field("Architecture") + "\n", RunCommand("dpkg --print-architecture").output);
    EXPECT_FALSE(Field("Description").empty());
}

TEST_F(DebianPackage, DeclaresTheLibrariesTheProgramsNeed) {
    // Names are searched as substrings, so version bounds do not matter, and libqt6core6 is also
    // found in libqt6core6t64.
    const std::string depends = Field("Depends");
    for (const char* library :
         {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libjpeg62-turbo", "libc6", "libstdc++6"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;
}

TEST_F(DebianPackage, HoldsTheInstalledFilesUnderUsr) {
    const CommandResult contents = RunCommand(Quoted(KORVANIX_DPKG_DEB) + " -c " + Quoted(packages_.front().string()));
    ASSERT_EQ(contents.status, 0) << contents.output;
    // The leading ./usr/ and the closing line end pin the whole path; without the line end,
    // bin/korvanix would also be found in bin/korvanix-convert.
    for (const std::string& file : InstalledFiles())
        EXPECT_NE(contents.output.find("./usr/" + file + "\n"), std::string::npos) << file;
}

TEST_F(DebianPackage, PassesLintianWithoutErrorsOrWarnings) {
    ASSERT_STRNE(KORVANIX_LINTIAN, "") << "lintian is not installed";
    // Informational tags are displayed and the limit on repeated tags is lifted, so that the
    // search below sees the complete report.
    const CommandResult report =
        RunCommand(Quoted(KORVANIX_LINTIAN) + " --pedantic --display-info --tag-display-limit 0 " +
                   Quoted(packages_.front().string()));
    EXPECT_EQ(report.status, 0) << report.output;
    // Errors and warnings are found by their letter, hardening tags by name, whatever their
    // severity.
    for (const char* kind : {"E: ", "W: ", "hardening"})
        EXPECT_EQ(report.output.find(kind), std::string::npos) << report.output;
}

// Both programs are built with Debian's hardening: read-only relocations
// bound at start, the stack protector and fortified C library calls.
TEST_F(DebianPackage, ProgramsAreHardened) {
    ASSERT_STRNE(KORVANIX_READELF, "") << "readelf (binutils) is not installed";
    TemporaryFolder unpacked;
    // Unpacks the files without installing the package or running its scripts.
    const CommandResult unpack = RunCommand(Quoted(KORVANIX_DPKG_DEB) + " -x " + Quoted(packages_.front().string()) +
                                            " " + Quoted(unpacked.Path().string()));
    ASSERT_EQ(unpack.status, 0) << unpack.output;
    for (const char* program : {"korvanix", "korvanix-convert"}) {
        const std::string file = Quoted((unpacked.Path() / "usr/bin" / program).string());
        // Wide output keeps readelf from shortening long symbol names, which the searches below
        // need whole.
        const std::string readelf = Quoted(KORVANIX_READELF) + " -W ";
        const std::string segments = RunCommand(readelf + "--program-headers " + file).output;
        const std::string dynamic = RunCommand(readelf + "--dynamic " + file).output;
        const std::string symbols = RunCommand(readelf + "--dyn-syms " + file).output;
        EXPECT_NE(segments.find("GNU_RELRO"), std::string::npos) << program;
        // Binding every symbol at start is what lets the loader make the whole relocation area
        // read-only; the segment found above covers only part of it without this.
        EXPECT_NE(dynamic.find("BIND_NOW"), std::string::npos) << program << dynamic;
        EXPECT_NE(symbols.find("__stack_chk_fail"), std::string::npos) << program;
        // Matches versioned names such as __memcpy_chk@GLIBC. The stack protector's
        // __stack_chk_fail does not match, as its _chk is not followed by @.
        EXPECT_NE(symbols.find("_chk@"), std::string::npos) << program << ": no fortified call";
    }
}

}  // namespace
