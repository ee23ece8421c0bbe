// SPDX-License-Identifier: GPL-3.0-or-later
// Asks the program owning an X window to close it, as a window manager's close button does: a
// WM_DELETE_WINDOW message, so that the program runs its own shut-down. A bare X server such as
// Xvfb has no window manager to send it, and destroying the window instead (xdotool windowclose)
// leaves the program running without one.
//
// usage: close-window WINDOW   (the id in decimal, as xdotool prints it, or in hex with 0x)

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};

// Set by the error handler; Xlib's default handler would end the program with its own message.
bool g_failed = false;

int noteError(Display *, XErrorEvent *)
{
    g_failed = true;
    return 0;
}

int usage()
{
    std::fputs("usage: close-window WINDOW\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return usage();
    char *end = nullptr;
    errno = 0;
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || errno != 0 || id == 0)
        return usage();

    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fputs("close-window: cannot open the display\n", stderr);
        return 1;
    }
    XSetErrorHandler(&noteError);

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display.get(), id, False, NoEventMask, &event);
    XSync(display.get(), False);
    if (g_failed) {
        std::fprintf(stderr, "close-window: no window %s\n", argv[1]);
        return 1;
    }
    return 0;
}
