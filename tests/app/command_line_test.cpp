// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <sys/stat.h>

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

const CommandLineCase kCases[] = {
    {"Nothing", {}, std::nullopt, "", ""},
    {"Help", {"--help"}, 0, "Usage: rondalin", ""},
    {"HelpShort", {"-h"}, 0, "Usage: rondalin", ""},
    {"HelpAfterAQtOption", {"-style", "Fusion", "--help"}, 0, "Usage: rondalin", ""},
    {"Version", {"--version"}, 0, "rondalin ", ""},
    {"VersionShort", {"-v"}, 0, "rondalin ", ""},
    {"UnknownOption", {"--shuffle"}, 2, "", "unknown option '--shuffle'"},
    {"UnknownShortOption", {"-x"}, 2, "", "unknown option '-x'"},
    {"Argument", {"disc.flac"}, 2, "", "unexpected argument 'disc.flac'"},
    {"DiscImage", {"disc.cue"}, std::nullopt, "", ""},
    {"TocFileAsAUri", {"file:///music/Disc%20One.TOC"}, std::nullopt, "", ""},
    {"TwoDiscImages", {"a.cue", "b.toc"}, 2, "", "one disc image at a time; unexpected 'b.toc'"},
    {"ImageOverAnotherScheme", {"http://example.org/disc.cue"}, std::nullopt, "", ""},
    {"LoneDash", {"-"}, 2, "", "unexpected argument '-'"},
    {"QtOptionWithValue", {"-style", "Fusion"}, std::nullopt, "", ""},
    {"QtOptionWithTwoDashes", {"--platform", "xcb"}, std::nullopt, "", ""},
    {"QtOptionWithAttachedValue", {"-style=Fusion"}, std::nullopt, "", ""},
    {"QtOptionWithoutItsValue", {"-style"}, 2, "", "missing value for '-style'"},
    {"QtFlag", {"-reverse"}, std::nullopt, "", ""},
    {"DiscTheDesktopOffers", {"cdda://sr0/"}, std::nullopt, "", ""},
    {"QtFlagGivenAValue", {"-reverse=yes"}, 2, "", "unknown option '-reverse=yes'"},
};

struct Outcome {
    std::optional<int> status;
    std::string printed;
    std::string complaint;
};

Outcome readArguments(const std::vector<std::string> &arguments)
{
    std::vector<std::string> words{"rondalin"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Outcome result;
    result.status = readCommandLine(static_cast<int>(words.size()), argv.data());
    result.printed = ::testing::internal::GetCapturedStdout();
    result.complaint = ::testing::internal::GetCapturedStderr();
    return result;
}

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, HelpVersionAndRefusals)
{
    const CommandLineCase &c = GetParam();
    const Outcome result = readArguments(c.arguments);

    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.printed.rfind(c.printed, 0), 0u) << result.printed;
    if (*c.refused) {
        EXPECT_NE(result.complaint.find(std::string("rondalin: ") + c.refused), std::string::npos) << result.complaint;
        EXPECT_NE(result.complaint.find("--help"), std::string::npos) << result.complaint;
    } else {
        EXPECT_TRUE(result.complaint.empty()) << result.complaint;
    }
}

// The row's name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The image to play comes back as it was written, a path or a file:// URI; a URI of another
// scheme, or a name of another kind, is no image.
TEST(CommandLineImage, TheImageNamedComesBackAsWritten)
{
    const struct {
        std::vector<std::string> arguments;
        std::string image;
    } rows[] = {
        {{"-style", "Fusion", "../discs/Live.cue"}, "../discs/Live.cue"},
        {{"file:///music/Disc%20One.TOC"}, "file:///music/Disc%20One.TOC"},
        {{"cdda://sr0/"}, ""},
        {{"http://example.org/disc.cue"}, ""},
        {{}, ""},
    };
    for (const auto &row : rows) {
        std::vector<std::string> words{"rondalin"};
        words.insert(words.end(), row.arguments.begin(), row.arguments.end());
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        std::string image;
        EXPECT_EQ(readCommandLine(static_cast<int>(words.size()), argv.data(), &image), std::nullopt);
        EXPECT_EQ(image, row.image);
    }
}

// Qt reads the file a style sheet or a window icon names while the application is made, all
// of it and with no care for what it is: a FIFO would hold start-up for ever, a device such as
// /dev/zero fill the memory. Only a regular file of at most 1 MiB is handed on; anything else
// ends the program with status 2 and one line on the standard error. The files are canaries
// of the test's own; '@' in an argument stands for their folder.
struct FileCase {
    const char *name;
    std::vector<std::string> arguments;
    std::optional<int> status;
    const char *complaint;  // what the one line on the standard error says; empty: nothing
};

const FileCase kFileCases[] = {
    {"StyleSheet", {"-stylesheet", "@/small.qss"}, std::nullopt, ""},
    {"StyleSheetAttached", {"-stylesheet=@/small.qss"}, std::nullopt, ""},
    {"StyleSheetWithTwoDashes", {"--stylesheet", "@/small.qss"}, std::nullopt, ""},
    {"StyleSheetOfTheLargestSize", {"-stylesheet", "@/largest.qss"}, std::nullopt, ""},
    {"StyleSheetThroughALink", {"-stylesheet", "@/link.qss"}, std::nullopt, ""},
    {"StyleSheetTooLarge", {"-stylesheet", "@/large.qss"}, 2, "-stylesheet '@/large.qss' is larger than 1 MiB"},
    {"StyleSheetFifo", {"-stylesheet", "@/canary.fifo"}, 2, "-stylesheet '@/canary.fifo' is not a regular file"},
    {"StyleSheetFifoAttached", {"-stylesheet=@/canary.fifo"}, 2, "-stylesheet '@/canary.fifo' is not a regular file"},
    {"StyleSheetFifoWithTwoDashes", {"--stylesheet=@/canary.fifo"}, 2, "--stylesheet '@/canary.fifo' is not a regular file"},
    {"StyleSheetLinkToAFifo", {"-stylesheet", "@/fifo-link.qss"}, 2, "-stylesheet '@/fifo-link.qss' is not a regular file"},
    {"StyleSheetFolder", {"-stylesheet", "@"}, 2, "-stylesheet '@' is not a regular file"},
    {"StyleSheetMissing", {"-stylesheet", "@/missing.qss"}, 2, "-stylesheet '@/missing.qss' cannot be read"},
    {"StyleSheetEmptyName", {"-stylesheet="}, 2, "-stylesheet '' cannot be read"},
    {"IconFile", {"-qwindowicon", "@/small.qss"}, std::nullopt, ""},
    {"IconFifo", {"-qwindowicon", "@/canary.fifo"}, 2, "-qwindowicon '@/canary.fifo' is not a regular file"},
    {"IconTooLarge", {"--qwindowicon", "@/large.qss"}, 2, "--qwindowicon '@/large.qss' is larger than 1 MiB"},
    // Qt takes a name that is not an absolute path as an icon of the desktop's theme.
    {"IconOfTheTheme", {"-qwindowicon", "media-optical"}, std::nullopt, ""},
    {"FifoAfterAGoodOne", {"-stylesheet", "@/small.qss", "-qwindowicon", "@/canary.fifo"}, 2,
     "-qwindowicon '@/canary.fifo' is not a regular file"},
};

class QtOptionsThatNameFiles : public ::testing::TestWithParam<FileCase> {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        const std::filesystem::path at(folder->path().toStdString());
        std::ofstream(at / "small.qss") << "QWidget { color: black; }\n";
        std::ofstream(at / "largest.qss").close();
        std::filesystem::resize_file(at / "largest.qss", 1 << 20);
        std::ofstream(at / "large.qss").close();
        std::filesystem::resize_file(at / "large.qss", (1 << 20) + 1);
        std::filesystem::create_symlink(at / "small.qss", at / "link.qss");
        ASSERT_EQ(::mkfifo((at / "canary.fifo").c_str(), 0600), 0);
        std::filesystem::create_symlink(at / "canary.fifo", at / "fifo-link.qss");
    }
    static void TearDownTestSuite() { folder.reset(); }

    static inline std::unique_ptr<QTemporaryDir> folder;
};

TEST_P(QtOptionsThatNameFiles, OnlyASmallRegularFileIsTaken)
{
    const FileCase &c = GetParam();
    const auto inFolder = [at = folder->path().toStdString()](std::string text) {
        if (const auto mark = text.find('@'); mark != std::string::npos)
            text.replace(mark, 1, at);
        return text;
    };
    std::vector<std::string> arguments;
    for (const std::string &argument : c.arguments)
        arguments.push_back(inFolder(argument));
    const Outcome result = readArguments(arguments);

    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(result.printed.empty()) << result.printed;
    if (!*c.complaint) {
        EXPECT_TRUE(result.complaint.empty()) << result.complaint;
        return;
    }
    EXPECT_EQ(result.complaint.rfind("rondalin: " + inFolder(c.complaint), 0), 0u) << result.complaint;
    EXPECT_EQ(result.complaint.find('\n'), result.complaint.size() - 1) << "not one line: " << result.complaint;
}

INSTANTIATE_TEST_SUITE_P(Cases, QtOptionsThatNameFiles, ::testing::ValuesIn(kFileCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rondalin
