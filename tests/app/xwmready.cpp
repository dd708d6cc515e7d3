// xwmready [SECONDS]: waits until a window manager manages new windows on the X
// display, then exits 0 (1 when none does within SECONDS, 10 by default). A window
// mapped while the manager is still starting can stay unmapped for good, so tests
// that start one wait for this before they show anything.
//
// It maps small windows of its own, one after the other, until one is reparented
// into a frame, which is what a managing window manager does.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "xwmready: no display\n");
    return 1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  bool managed = false;
  while (!managed && std::chrono::steady_clock::now() < deadline) {
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(display, probe, StructureNotifyMask);
    XMapWindow(display, probe);
    XFlush(display);
    const auto tryUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!managed && std::chrono::steady_clock::now() < tryUntil) {
      while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ReparentNotify) managed = true;
      }
      if (!managed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
  }
  XCloseDisplay(display);
  if (!managed) std::fprintf(stderr, "xwmready: no window manager took a window in %g s\n", seconds);
  return managed ? 0 : 1;
}
