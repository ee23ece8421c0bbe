#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string_view>

namespace rondalin {

namespace {

constexpr std::string_view kUsage =
    "Usage: rondalin [OPTION]\n"
    "Plays the audio CD in the computer's drive, round and round, in order or at random.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "Qt's own options, such as -style NAME or -platform NAME, are taken as well.\n"
    "Started while the player runs, it brings the player's window to the front.\n"
    "RONDALIN_DRIVES=FILE.cue rondalin plays a disc image when there is no drive.\n";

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

}  // namespace

std::optional<int> readCommandLine(int argc, char **argv)
{
    const std::span arguments(argv, static_cast<std::size_t>(std::max(argc, 0)));
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i] ? arguments[i] : "";
        if (argument == "-h" || argument == "--help") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return 0;
        }
        if (argument == "-v" || argument == "--version") {
            std::printf("rondalin %s\n", RONDALIN_VERSION);
            return 0;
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
    }
    return std::nullopt;
}

}  // namespace rondalin
