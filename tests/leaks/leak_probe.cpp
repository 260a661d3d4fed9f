// Leaks of ours, for the tests that LeakSanitizer still reports them with the
// project's suppressions in force (CMakeLists.txt beside this file):
//
//   leak_probe block     a block from operator new, dropped
//   leak_probe wayland   a libwayland-client object made from our code and never
//                        destroyed, as the Wayland back end could leak one
//
// Each returns 0 from main: the failure the tests expect is LeakSanitizer's,
// at the exit.
#include <cstdio>
#include <cstring>

#ifdef DESKDIG_PROBE_WAYLAND
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-client.h>
#endif

// Outside an anonymous namespace, so that the report names them in full, as it
// names the program's own functions: a suppression that matches our namespace
// hides these leaks too.
namespace deskdig::testing {

// A store through a volatile pointer keeps the compiler from dropping the
// allocation it would otherwise see is never used.
void* volatile escape = nullptr;

[[gnu::noinline]] void LeakABlockOfOurs() {
  escape = new char[4321];
  escape = nullptr;
}

#ifdef DESKDIG_PROBE_WAYLAND
// The proxy is allocated inside libwayland-client, which has no frame pointers:
// the report names our frame only when the allocation's stack is unwound in
// full (fast_unwind_on_malloc=0), and a suppression of libwayland-client itself
// would hide this leak along with Qt's. No compositor is needed: the request
// stays in the client's buffer.
[[gnu::noinline]] bool LeakAWaylandObjectOfOurs() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  wl_display* display = wl_display_connect_to_fd(ends[0]);
  if (display == nullptr) {
    close(ends[0]);
    close(ends[1]);
    return false;
  }
  escape = wl_display_get_registry(display);
  escape = nullptr;
  // Frees the display and closes its end, but not the proxies still alive.
  wl_display_disconnect(display);
  close(ends[1]);
  return true;
}
#endif

}  // namespace deskdig::testing

#ifdef DESKDIG_PROBE_WAYLAND
constexpr char kLeaks[] = "block|wayland";
#else
constexpr char kLeaks[] = "block";
#endif

int main(int argc, char** argv) {
  const char* what = argc == 2 ? argv[1] : "";
  if (std::strcmp(what, "block") == 0) {
    deskdig::testing::LeakABlockOfOurs();
    return 0;
  }
#ifdef DESKDIG_PROBE_WAYLAND
  if (std::strcmp(what, "wayland") == 0) {
    if (deskdig::testing::LeakAWaylandObjectOfOurs()) return 0;
    std::fputs("leak_probe: no Wayland display over a socket pair\n", stderr);
    return 2;
  }
#endif
  std::fprintf(stderr, "usage: %s %s\n", argv[0], kLeaks);
  return 2;
}
