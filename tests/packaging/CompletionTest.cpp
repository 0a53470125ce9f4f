// Bash completion as installed: bash sources the script and calls the
// function it registered with the words bash itself makes of a command line
// (checked against an interactive bash), and the replies are read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/packaging/InstalledPrefix.h"
#include "tests/packaging/PackagingHelpers.h"

namespace fs = std::filesystem;
using namespace korvanix::test;

namespace {

struct Completed {
    std::set<std::string> replies;
    bool filenames = false;  // bash is asked to quote the replies as file names
    CommandResult run;
};

// Sources the script in folder, then calls the function it registered for
// the program ($4) as bash does: the words are $4 on, readline's word is $3.
const char* const kCompletionDriver = R"(cd "$1" && . "$2" && readline=$3 && shift 3 &&
function=$(complete -p "$1" | sed -n 's/.*-F \([^ ]*\) .*/\1/p') && [ -n "$function" ] &&
compopt() { echo "compopt $*"; } &&
COMP_WORDS=("$@") && COMP_CWORD=$(($# - 1)) &&
"$function" "$1" "$readline" "${COMP_WORDS[COMP_CWORD-1]}" &&
printf 'reply %s\n' "${COMPREPLY[@]}")";

// Completes the last of words, which readline sees as readlineWord (bash
// leaves backslashes in it, takes quotes out), in folder.
Completed Complete(const fs::path& script, const fs::path& folder, const std::vector<std::string>& words,
                   const std::string& readlineWord) {
    std::string command = "bash --norc --noprofile -c " + Quoted(kCompletionDriver) + " bash";
    for (const std::string& argument : {folder.string(), script.string(), readlineWord})
        command.append(" ").append(Quoted(argument));
    for (const std::string& word : words)
        command.append(" ").append(Quoted(word));
    Completed completed;
    completed.run = RunCommand(command);
    std::istringstream lines(completed.run.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "compopt -o filenames")
            completed.filenames = true;
        else if (line.rfind("reply ", 0) == 0)
            completed.replies.insert(line.substr(6));
    }
    completed.replies.erase("");  // printf's line for no reply at all
    return completed;
}

// The options a manual page lists under OPTIONS: the tags of its items.
std::set<std::string> ManualPageOptions(const fs::path& page) {
    const CommandResult text = RunCommand("gzip -dc " + Quoted(page.string()));
    std::set<std::string> options;
    std::istringstream lines(text.output);
    std::string line;
    bool inOptions = false, tag = false;
    const std::regex option(R"((\\-){1,2}[a-z]+)");
    while (std::getline(lines, line)) {
        if (line.rfind(".SH", 0) == 0)
            inOptions = line == ".SH OPTIONS";
        if (inOptions && tag)
            for (auto it = std::sregex_iterator(line.begin(), line.end(), option); it != std::sregex_iterator(); ++it)
                options.insert(std::regex_replace(it->str(), std::regex(R"(\\-)"), "-"));
        tag = line == ".TP";
    }
    return options;
}

struct CompletionCase {
    std::string name;
    std::vector<std::string> words;
    std::string readlineWord;
    std::set<std::string> replies;
    bool filenames;
};

void PrintTo(const CompletionCase& c, std::ostream* os) {
    *os << c.name;
}

class Completion : public Installed, public testing::WithParamInterface<CompletionCase> {
protected:
    // A folder of bitmaps whose names need quoting, a folder, and files that
    // are no bitmaps.
    void SetUp() override {
        Installed::SetUp();
        for (const char* name : {"my logo.bmp", "it's.bmp", "$weird [1]&.BMP", "-dash.bmp", "notes.txt", "my notes"})
            std::ofstream(folder_.Path() / name) << "x";
        fs::create_directory(folder_.Path() / "sub dir");
    }

    Completed Run(const std::vector<std::string>& words, const std::string& readlineWord) const {
        return Complete(At("share/bash-completion/completions/" + words.front()), folder_.Path(), words, readlineWord);
    }

    TemporaryFolder folder_;
};

TEST_P(Completion, OffersWholeNamesAndValues) {
    const CompletionCase& c = GetParam();
    const Completed completed = Run(c.words, c.readlineWord);
    ASSERT_EQ(completed.run.status, 0) << completed.run.output;
    EXPECT_EQ(completed.replies, c.replies) << completed.run.output;
    EXPECT_EQ(completed.filenames, c.filenames);
}

const std::set<std::string> kBitmapsAndFolders = {"my logo.bmp", "it's.bmp", "$weird [1]&.BMP", "-dash.bmp", "sub dir"};
const std::set<std::string> kSizes = {"16", "32", "48", "64"};

INSTANTIATE_TEST_SUITE_P(
    Lines, Completion,
    testing::Values(
        CompletionCase{"NameWithASpace", {"korvanix-convert", "my"}, "my", {"my logo.bmp"}, true},
        CompletionCase{"EscapedSpace", {"korvanix-convert", "my\\ l"}, "my\\ l", {"my logo.bmp"}, true},
        CompletionCase{"QuotedSpace", {"korvanix-convert", "'my l"}, "my l", {"my logo.bmp"}, true},
        CompletionCase{"EscapedSpecialCharacters",
                       {"korvanix-convert", "\\$weird\\ \\["},
                       "\\$weird\\ \\[",
                       {"$weird [1]&.BMP"},
                       true},
        CompletionCase{"BitmapsAndFolders", {"korvanix-convert", ""}, "", kBitmapsAndFolders, true},
        CompletionCase{"WindowBitmapsAndFolders", {"korvanix", ""}, "", kBitmapsAndFolders, true},
        CompletionCase{"WindowBitmapAfterDoubleDash", {"korvanix", "--", "-"}, "-", {"-dash.bmp"}, true},
        CompletionCase{"BitmapAfterDoubleDash", {"korvanix-convert", "--", "-d"}, "-d", {"-dash.bmp"}, true},
        CompletionCase{"SizeAfterEquals", {"korvanix-convert", "--size", "="}, "", kSizes, false},
        CompletionCase{"SizeAfterEqualsBegun", {"korvanix-convert", "--size", "=", "4"}, "4", {"48"}, false},
        CompletionCase{"SizeWithEqualsInOneWord", {"korvanix-convert", "--size=4"}, "--size=4", {"--size=48"}, false},
        CompletionCase{"SizeAfterShortOption", {"korvanix-convert", "-s", ""}, "", kSizes, false},
        CompletionCase{"SizeAfterGroup", {"korvanix-convert", "-vs", ""}, "", kSizes, false},
        CompletionCase{"OutputIsAnyFile", {"korvanix-convert", "-o", "my"}, "my", {"my logo.bmp", "my notes"}, true},
        CompletionCase{"OutputAfterEquals", {"korvanix-convert", "--output", "=", "su"}, "su", {"sub dir"}, true}),
    [](const auto& row) { return row.param.name; });

// "-" Tab offers every option the program's manual page lists, and no other
// (but "--" where the page tells of it outside the list).
TEST_F(Installed, CompletionOffersTheOptionsOfTheManualPage) {
    TemporaryFolder folder;
    for (const std::string program : {"korvanix", "korvanix-convert"}) {
        const Completed completed =
            Complete(At("share/bash-completion/completions/" + program), folder.Path(), {program, "-"}, "-");
        ASSERT_EQ(completed.run.status, 0) << completed.run.output;
        std::set<std::string> offered = completed.replies;
        offered.erase("--");
        const std::set<std::string> listed = ManualPageOptions(At("share/man/man1/" + program + ".1.gz"));
        EXPECT_GE(listed.size(), 4u) << program;
        EXPECT_EQ(offered, listed) << program;
    }
}

}  // namespace
