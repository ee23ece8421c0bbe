/*
 * Runs readCommandLine once for each row of a table and compares its returned status, standard
 * output and standard error with what the row expects. A row with no status means the player
 * should start; 0 means help or version was printed, and 2 means the arguments were refused.
 * Adding a case takes only a new row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace rondalin {
namespace {

struct CommandLineCase {
    const char *name;
    std::vector<std::string> arguments;
    std::optional<int> status;  // nothing: the player starts
    const char *printed;        // the start of what goes to the standard output
    const char *refused;        // what the message on the standard error names
};

// Several rows work as pairs: "Fusion" passes as the value of -style, whereas a bare "disc.cue" is
// refused, and -style=Fusion is accepted while -reverse=yes is not, as that flag takes no value.
const CommandLineCase kCases[] = {
    {"Nothing", {}, std::nullopt, "", ""},
    {"Help", {"--help"}, 0, "Usage: rondalin", ""},
    {"HelpShort", {"-h"}, 0, "Usage: rondalin", ""},
    {"HelpAfterAQtOption", {"-style", "Fusion", "--help"}, 0, "Usage: rondalin", ""},
    {"Version", {"--version"}, 0, "rondalin ", ""},
    {"VersionShort", {"-v"}, 0, "rondalin ", ""},
    {"UnknownOption", {"--shuffle"}, 2, "", "unknown option '--shuffle'"},
    {"UnknownShortOption", {"-x"}, 2, "", "unknown option '-x'"},
    {"Argument", {"disc.cue"}, 2, "", "unexpected argument 'disc.cue'"},
    {"LoneDash", {"-"}, 2, "", "unexpected argument '-'"},
    {"QtOptionWithValue", {"-style", "Fusion"}, std::nullopt, "", ""},
    {"QtOptionWithTwoDashes", {"--platform", "xcb"}, std::nullopt, "", ""},
    {"QtOptionWithAttachedValue", {"-style=Fusion"}, std::nullopt, "", ""},
    {"QtOptionWithoutItsValue", {"-style"}, 2, "", "missing value for '-style'"},
    {"QtFlag", {"-reverse"}, std::nullopt, "", ""},
    {"DiscTheDesktopOffers", {"cdda://sr0/"}, std::nullopt, "", ""},
    {"QtFlagGivenAValue", {"-reverse=yes"}, 2, "", "unknown option '-reverse=yes'"},
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, HelpVersionAndRefusals)
{
    const CommandLineCase &c = GetParam();
    std::vector<std::string> words{"rondalin"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char *> argv;
    // The pointers refer into the strings, so words must not grow or be changed after this loop.
    for (std::string &word : words)
        argv.push_back(word.data());
    // argv ends with a null pointer, as main's does, and the count passed below leaves it out.
    argv.push_back(nullptr);

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const std::optional<int> status = readCommandLine(static_cast<int>(words.size()), argv.data());
    // Both captures end before the first expectation, so failure messages reach the real output.
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const std::string complaint = ::testing::internal::GetCapturedStderr();

    // An empty optional differs from 0, so starting the player is not confused with a successful
    // exit.
    EXPECT_EQ(status, c.status);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
    if (*c.refused) {
        EXPECT_NE(complaint.find(std::string("rondalin: ") + c.refused), std::string::npos) << complaint;
        EXPECT_NE(complaint.find("--help"), std::string::npos) << complaint;
    } else {
        EXPECT_TRUE(complaint.empty()) << complaint;
    }
}

// The row's name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rondalin
