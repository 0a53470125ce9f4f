// Korvanix installed into a temporary prefix: the programs, the desktop
// entry, the icons and the manual pages are where a desktop looks for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/packaging/InstalledPrefix.h"
#include "tests/packaging/PackagingHelpers.h"

namespace fs = std::filesystem;
using namespace korvanix::test;

namespace {

// Width and height from a PNG file's header chunk.
std::pair<int, int> PngSize(const fs::path& path) {
    // A PNG starts with an 8-byte signature, then the header chunk's length, its type at byte 12,
    // the width at 16 and the height at 20, so 24 bytes are needed.
    const std::string bytes = ReadFile(path);
    // The text PNG starts at byte 1, after a non-ASCII byte. Anything else gives 0 by 0, which
    // equals no icon size.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto number = [&](size_t at) {
        // The four bytes are read with the highest first: 0, 0, 1, 0 gives 256. The cast matters
        // where char is signed, since a byte of 128 would otherwise count as -128.
        int value = 0;
        for (size_t i = at; i < at + 4; ++i)
            value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {number(16), number(20)};
}

// The value of a key in the desktop entry.
std::string EntryValue(const std::string& entry, const std::string& key) {
    std::istringstream lines(entry);
    std::string line;
    // The first matching line wins, in whatever group it stands. With the = in the prefix, Name
    // does not match a translated Name[de] line.
    while (std::getline(lines, line))
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    // A missing key and an empty value look the same to the caller.
    return {};
}

// Relative to the installation prefix. The file name without .desktop is the id that the window
// class and the metainfo must repeat.
const std::string kDesktopEntry = "share/applications/org.example.korvanix.desktop";
const std::string kMetainfo = "share/metainfo/org.example.korvanix.metainfo.xml";

TEST_F(Installed, PutsEveryFileInPlace) {
    for (const std::string& file : InstalledFiles())
        EXPECT_TRUE(fs::is_regular_file(At(file))) << file;
    // Checks the execute bit for others, so that users besides the owner can start the programs.
    for (const char* program : {"bin/korvanix", "bin/korvanix-convert"})
        EXPECT_NE(fs::status(At(program)).permissions() & fs::perms::others_exec, fs::perms::none) << program;
}

TEST_F(Installed, EachIconHasTheSizeOfItsFolder) {
    for (int size : kIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(At("share/icons/hicolor/" + folder + "/apps/korvanix.png")), std::make_pair(size, size))
            << folder;
    }
}

// The scalable icon draws the same picture as the 256 pixel one.
TEST_F(Installed, ScalableIconDrawsTheIcon) {
    // An empty tool path makes the test fail rather than skip, so a missing tool cannot pass
    // unnoticed.
    ASSERT_STRNE(KORVANIX_RSVG_CONVERT, "") << "rsvg-convert (librsvg2-bin) is not installed";
    ASSERT_STRNE(KORVANIX_IMAGEMAGICK_COMPARE, "") << "compare (imagemagick) is not installed";
    TemporaryFolder folder;
    const fs::path drawn = folder.Path() / "drawn.png";
    // Drawn at 256 by 256 to match the installed PNG, as the comparison goes pixel by pixel.
    const CommandResult render =
        RunCommand(Quoted(KORVANIX_RSVG_CONVERT) + " -w 256 -h 256 -o " + Quoted(drawn.string()) + " " +
                   Quoted(At("share/icons/hicolor/scalable/apps/korvanix.svg").string()));
    ASSERT_EQ(render.status, 0) << render.output;
    EXPECT_EQ(PngSize(drawn), std::make_pair(256, 256));
    // compare prints the root mean square difference, and in brackets that
    // difference as a share of the whole range.
    const CommandResult difference =
        RunCommand(Quoted(KORVANIX_IMAGEMAGICK_COMPARE) + " -metric RMSE " + Quoted(drawn.string()) + " " +
                   Quoted(At("share/icons/hicolor/256x256/apps/korvanix.png").string()) + " null:");
    const std::size_t open = difference.output.find('(');
    ASSERT_NE(open, std::string::npos) << difference.output;
    // For an output of 1310.7 (0.02) the text after the bracket is 0.02), and stod stops at the
    // closing bracket. 0.02 is below 0.03, so small differences between renderers pass.
    EXPECT_LT(std::stod(difference.output.substr(open + 1)), 0.03) << difference.output;
}

TEST_F(Installed, DesktopEntryPassesValidation) {
    ASSERT_STRNE(KORVANIX_DESKTOP_FILE_VALIDATE, "") << "desktop-file-validate (desktop-file-utils) is not installed";
    const CommandResult check =
        RunCommand(Quoted(KORVANIX_DESKTOP_FILE_VALIDATE) + " " + Quoted(At(kDesktopEntry).string()));
    // The validator can succeed and still print warnings, so its text is searched as well as its
    // status.
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output.find("error:"), std::string::npos) << check.output;
    EXPECT_EQ(check.output.find("warning:"), std::string::npos) << check.output;
}

TEST_F(Installed, DesktopEntryStartsTheInstalledProgramOnABitmap) {
    const std::string entry = ReadFile(At(kDesktopEntry));
    EXPECT_EQ(EntryValue(entry, "Name"), "Korvanix");
    // The program is named without a folder, so it is found through PATH; %f stands for a single
    // file.
    EXPECT_EQ(EntryValue(entry, "Exec"), "korvanix %f");
    EXPECT_TRUE(fs::is_regular_file(At("bin/korvanix")));
    EXPECT_EQ(EntryValue(entry, "Icon"), "korvanix");
    // The window tells the desktop when it is up, under the entry's name as
    // its X11 class.
    EXPECT_EQ(EntryValue(entry, "StartupNotify"), "true");
    EXPECT_EQ(EntryValue(entry, "StartupWMClass"), "org.example.korvanix");
    EXPECT_TRUE(fs::is_regular_file(At("share/icons/hicolor/48x48/apps/korvanix.png")));
    // The closing semicolon is part of each search, so every type must be a complete, terminated
    // item of the list.
    const std::string types = EntryValue(entry, "MimeType");
    for (const char* type : {"image/bmp;", "image/x-bmp;", "image/x-ms-bmp;"})
        EXPECT_NE(types.find(type), std::string::npos) << type;
}

// What software centres read: valid AppStream metainfo that launches the
// installed desktop entry, whose name is the component's id.
TEST_F(Installed, MetainfoPassesValidationAndNamesTheDesktopEntry) {
    ASSERT_STRNE(KORVANIX_APPSTREAMCLI, "") << "appstreamcli (appstream) is not installed";
    // Without network access the result does not depend on whether linked pages can be reached.
    // Pedantic adds the lowest level of remarks, which the P: search below relies on.
    const CommandResult check =
        RunCommand(Quoted(KORVANIX_APPSTREAMCLI) + " validate --no-net --pedantic " + Quoted(At(kMetainfo).string()));
    EXPECT_EQ(check.status, 0) << check.output;
    for (const char* kind : {"E: ", "W: ", "I: ", "P: "})
        EXPECT_EQ(check.output.find(kind), std::string::npos) << check.output;
    const std::string metainfo = ReadFile(At(kMetainfo));
    EXPECT_NE(metainfo.find("<id>org.example.korvanix</id>"), std::string::npos);
    // The launchable carries the entry's full file name, while the id above leaves out .desktop.
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">org.example.korvanix.desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(metainfo.find("<release version=\"1.0.0\""), std::string::npos) << "the project's version";
}

// bash-completion loads a program's completion from a file named after it;
// the file registers the program's completion function.
TEST_F(Installed, BashCompletesEachProgramsOptions) {
    const struct {
        const char* program;
        const char* function;
    } programs[] = {{"korvanix", "_korvanix"}, {"korvanix-convert", "_korvanix_convert"}};
    for (const auto& entry : programs) {
        const std::string program = entry.program;
        // Sources the script, checks which function is registered, then calls it as if the
        // program's name and --h had been typed; word 1 is the one being completed. The space
        // after the function's name in the grep keeps _korvanix from matching _korvanix_convert.
        // compopt is replaced by a stub because bash's own fails outside a real completion.
        const std::string script = ". " + Quoted(At("share/bash-completion/completions/" + program).string()) +
                                   " && complete -p " + program + " | grep -q -- '-F " + entry.function +
                                   " ' && compopt() { :; } && COMP_WORDS=(" + program + " --h) && COMP_CWORD=1 && " +
                                   entry.function + " && echo \"${COMPREPLY[*]}\"";
        const CommandResult completed = RunCommand("bash -c " + Quoted(script));
        EXPECT_EQ(completed.status, 0) << completed.output;
        // Replies are joined with spaces on one line, so a second option starting with --h would
        // fail this too.
        EXPECT_EQ(completed.output, "--help\n") << program;
    }
}

TEST_F(Installed, ConverterManualPageNamesEveryOptionOfItsHelp) {
    const CommandResult help = RunCommand(Quoted(At("bin/korvanix-convert").string()) + " --help");
    ASSERT_EQ(help.status, 0) << help.output;
    const CommandResult page = RunCommand("gzip -dc " + Quoted(At("share/man/man1/korvanix-convert.1.gz").string()));
    ASSERT_EQ(page.status, 0) << page.output;
    // Manual page source writes a hyphen as \-, and the C++ literal doubles the backslash.
    EXPECT_NE(page.output.find(".TH KORVANIX\\-CONVERT 1"), std::string::npos);

    // The group leaves out the dashes: --size in the help is kept as size and searched in the page
    // as \-\-size.
    const std::regex option("--([a-z]+)");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), option); it != std::sregex_iterator();
         ++it)
        options.insert((*it)[1]);
    // Guards the loop below, which would pass without checking anything if the help listed no
    // options.
    EXPECT_GE(options.size(), 5u) << help.output;
    for (const std::string& name : options)
        EXPECT_NE(page.output.find("\\-\\-" + name), std::string::npos) << "--" << name;
}

// mandoc's checker finds nothing to warn of in either page, the date among
// them (it takes YYYY-MM-DD).
TEST_F(Installed, ManualPagesPassMandocLint) {
    ASSERT_STRNE(KORVANIX_MANDOC, "") << "mandoc is not installed";
    for (const char* page : {"korvanix.1.gz", "korvanix-convert.1.gz"}) {
        // The level makes mandoc report warnings and anything worse, and it reads the compressed
        // page directly.
        const CommandResult lint = RunCommand(Quoted(KORVANIX_MANDOC) + " -T lint -W warning " +
                                              Quoted(At(std::string("share/man/man1/") + page).string()));
        EXPECT_EQ(lint.status, 0) << page << ": " << lint.output;
        EXPECT_EQ(lint.output, "") << page;
    }
}

TEST_F(Installed, WindowProgramHasItsManualPage) {
    const CommandResult page = RunCommand("gzip -dc " + Quoted(At("share/man/man1/korvanix.1.gz").string()));
    ASSERT_EQ(page.status, 0) << page.output;
    // The space and section number after the name keep the converter's title from matching.
    EXPECT_NE(page.output.find(".TH KORVANIX 1"), std::string::npos);
    for (const char* option : {"\\-\\-help", "\\-\\-version"})
        EXPECT_NE(page.output.find(option), std::string::npos) << option;
}

}  // namespace
