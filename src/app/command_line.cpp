// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rondalin {

namespace {

constexpr std::string_view kUsage =
    "Usage: rondalin [OPTION]... [IMAGE | URI]\n"
    "Plays the audio CD in the drive, or a disc image, round and round, in order or at random.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and the licence, and exit\n"
    "  IMAGE          a disc image to play: a cue sheet (.cue, beside its .bin) or a\n"
    "                 cdrdao TOC file (.toc), as a path or a file:// URI\n"
    "  URI            the disc the desktop offers, such as cdda://sr0/; the player\n"
    "                 finds the disc in the drives itself and does not need it\n"
    "\n"
    "Qt's own options, such as -style NAME or -platform NAME, are taken as well;\n"
    "-stylesheet FILE and -qwindowicon FILE take a regular file of at most 1 MiB.\n"
    "Started while the player runs, it brings the player's window to the front,\n"
    "and hands it the IMAGE given, which it then plays.\n"
    "\n"
    "Environment:\n"
    "  RONDALIN_DRIVES           colon-separated device paths or disc images (.cue,\n"
    "                            .toc) to use instead of the system's CD drives\n"
    "  RONDALIN_MUSICBRAINZ_URL  another http(s) server for online title lookups\n"
    "  RONDALIN_COVER_ART_URL    another http(s) server for the discs' covers\n"
    "  RONDALIN_CDIO_LOG         when set, libcdio's warnings are printed\n"
    "  XDG_CONFIG_HOME           where rondalin/rondalin.conf is kept (~/.config)\n"
    "  XDG_CACHE_HOME            where titles found online are kept (~/.cache)\n"
    "  XDG_RUNTIME_DIR, TMPDIR   where a disc image's sheet is put for libcdio\n"
    "  PULSE_SERVER              the sound server to play to (libpulse's own)\n"
    "  DBUS_SESSION_BUS_ADDRESS  the session bus of the desktop's media controls\n"
    "\n"
    "See rondalin(1). Home page: " RONDALIN_HOMEPAGE "\n";

// What --version prints under the version: who holds the copyright and the licence.
constexpr std::string_view kAbout =
    "Copyright (C) 2026-2027 The Rondalin developers\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Qt's options that take a value, and those that stand alone (QGuiApplication, QApplication
// and the X11 platform).
constexpr std::array kQtOptionsWithValue = {
    std::string_view("platform"), std::string_view("platformpluginpath"), std::string_view("platformtheme"),
    std::string_view("plugin"),   std::string_view("qwindowgeometry"),    std::string_view("qwindowicon"),
    std::string_view("qwindowtitle"), std::string_view("session"),       std::string_view("style"),
    std::string_view("stylesheet"), std::string_view("display"),         std::string_view("geometry"),
    std::string_view("name"),     std::string_view("title"),              std::string_view("visual"),
};
constexpr std::array kQtFlags = {
    std::string_view("reverse"), std::string_view("widgetcount"), std::string_view("nograb"),
    std::string_view("dograb"),  std::string_view("sync"),
};

// Qt opens and reads the file these name while the application is made, whatever it is: a FIFO
// would hold start-up for ever and a device such as /dev/zero fill the memory. A style sheet
// or an icon is far smaller than this.
constexpr off_t kMaxNamedFileBytes = off_t{1} << 20;

// Why the file at `path` is not to be handed to Qt, or nothing when it may be: it must be a
// regular file (a link to one is fine) of at most kMaxNamedFileBytes that can be opened. It
// is looked at before it is opened, so that no device or FIFO is opened at all, and again on
// what was opened, in case the name has changed hands since.
std::optional<std::string> whyNotAFileForQt(const char *path)
{
    const auto judge = [](const struct stat &status) -> std::optional<std::string> {
        if (!S_ISREG(status.st_mode))
            return "is not a regular file";
        if (status.st_size > kMaxNamedFileBytes)
            return "is larger than 1 MiB";
        return std::nullopt;
    };
    const auto unreadable = [] { return std::string("cannot be read: ") + std::strerror(errno); };
    struct stat status = {};
    if (::stat(path, &status) != 0)
        return unreadable();
    if (auto why = judge(status))
        return why;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return unreadable();
    std::optional<std::string> why = ::fstat(fd, &status) == 0 ? judge(status) : unreadable();
    ::close(fd);
    return why;
}

template <std::size_t N>
bool contains(const std::array<std::string_view, N> &names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

int refuse(std::string_view what, std::string_view argument)
{
    std::fprintf(stderr, "rondalin: %.*s '%.*s'\nTry 'rondalin --help' for more information.\n",
                 static_cast<int>(what.size()), what.data(), static_cast<int>(argument.size()), argument.data());
    return 2;
}

bool endsWithNoCase(std::string_view text, std::string_view end)
{
    if (text.size() < end.size())
        return false;
    const std::string_view tail = text.substr(text.size() - end.size());
    return std::equal(tail.begin(), tail.end(), end.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

}  // namespace

bool namesDiscImage(std::string_view argument)
{
    if (argument.empty() || argument[0] == '-')
        return false;
    const bool fileUri = argument.rfind("file://", 0) == 0;
    if (!fileUri && argument.find("://") != std::string_view::npos)
        return false;
    return endsWithNoCase(argument, ".cue") || endsWithNoCase(argument, ".toc");
}

std::optional<int> readCommandLine(int argc, char **argv, std::string *image)
{
    bool imageGiven = false;
    const std::span arguments(argv, static_cast<std::size_t>(std::max(argc, 0)));
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i] ? arguments[i] : "";
        if (argument == "-h" || argument == "--help") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return 0;
        }
        if (argument == "-v" || argument == "--version") {
            std::printf("rondalin %s\n", RONDALIN_VERSION);
            std::fwrite(kAbout.data(), 1, kAbout.size(), stdout);
            return 0;
        }
        if (namesDiscImage(argument)) {
            if (std::exchange(imageGiven, true))
                return refuse("one disc image at a time; unexpected", argument);
            if (image)
                *image = std::string(argument);
            continue;
        }
        // The desktop's entry passes the disc it offers the player as a URI (a CD put in: cdda://sr0/).
        // The player finds the disc in the drives itself, so the URI is taken and not needed.
        if (argument.find("://") != std::string_view::npos && argument[0] != '-')
            continue;
        if (argument.size() < 2 || argument[0] != '-')
            return refuse("unexpected argument", argument);
        // Qt takes its options with one dash or two, and a value as the next argument or after '='.
        std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
        const bool valueAttached = name.find('=') != std::string_view::npos;
        name = name.substr(0, name.find('='));
        if (contains(kQtFlags, name) && !valueAttached)
            continue;
        if (!contains(kQtOptionsWithValue, name))
            return refuse("unknown option", argument);
        if (!valueAttached && ++i >= arguments.size())
            return refuse("missing value for", argument);
        const std::string_view option = argument.substr(0, argument.find('='));
        const char *value = valueAttached ? arguments[i] + option.size() + 1 : arguments[i] ? arguments[i] : "";
        // Qt takes an icon that is not named by an absolute path from the desktop's icon theme.
        if (name == "stylesheet" || (name == "qwindowicon" && value[0] == '/')) {
            if (const auto why = whyNotAFileForQt(value)) {
                std::fprintf(stderr, "rondalin: %.*s '%s' %s\n", static_cast<int>(option.size()), option.data(), value,
                             why->c_str());
                return 2;
            }
        }
    }
    return std::nullopt;
}

}  // namespace rondalin
