// A left click at a point of the screen through a virtual pointer, for tests
// in compositors that have no pointer device of their own (headless sway):
//
//   virtual_click X Y WIDTH HEIGHT
//
// X and Y in the output's pixels, WIDTH and HEIGHT its size. Exits 0 once the
// compositor has taken the click, 2 when it offers no virtual pointers, 1 on
// any other failure; each failure with one line on stderr.
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

constexpr std::uint32_t kLeftButton = 0x110;  // BTN_LEFT

struct Globals {
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  auto& globals = *static_cast<Globals*>(data);
  const std::string_view which = interface;
  if (which == wl_seat_interface.name && globals.seat == nullptr) {
    globals.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (which == zwlr_virtual_pointer_manager_v1_interface.name && globals.manager == nullptr) {
    globals.manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};

std::uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

bool ParseCount(const char* text, std::uint32_t& value) {
  char* end = nullptr;
  const unsigned long parsed = std::strtoul(text, &end, 10);
  if (end == text || *end != '\0' || parsed > 100000) return false;
  value = static_cast<std::uint32_t>(parsed);
  return true;
}

// Makes sure the compositor has handled everything sent so far, then gives
// its other clients time to answer it.
bool Settle(wl_display* display, unsigned milliseconds) {
  const bool handled = wl_display_roundtrip(display) != -1;
  usleep(milliseconds * 1000);
  return handled;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;
  if (argc != 5 || !ParseCount(argv[1], x) || !ParseCount(argv[2], y) || !ParseCount(argv[3], width) ||
      !ParseCount(argv[4], height) || x >= width || y >= height) {
    std::fprintf(stderr, "usage: virtual_click X Y WIDTH HEIGHT (X < WIDTH, Y < HEIGHT)\n");
    return 1;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "virtual_click: cannot connect to the Wayland compositor: %s\n", std::strerror(errno));
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  if (wl_display_roundtrip(display) == -1) {
    std::fprintf(stderr, "virtual_click: the connection broke\n");
    return 1;
  }
  if (globals.manager == nullptr) {
    std::fprintf(stderr, "virtual_click: the compositor offers no zwlr_virtual_pointer_manager_v1\n");
    return 2;
  }

  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
  // sway gives the seat a pointer only at the new device's first event, not
  // when it is created, and clients (Qt among them) ask for their wl_pointer
  // only once they hear of it: a button sent at once reaches a client that has
  // none yet, and is lost. So the first move announces the pointer, the
  // clients get time to take theirs, and the second move gives the focus anew.
  const auto move = [&] {
    zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), x, y, width, height);
    zwlr_virtual_pointer_v1_frame(pointer);
  };
  move();
  bool ok = Settle(display, 300);
  move();
  zwlr_virtual_pointer_v1_button(pointer, NowMs(), kLeftButton, WL_POINTER_BUTTON_STATE_PRESSED);
  zwlr_virtual_pointer_v1_frame(pointer);
  zwlr_virtual_pointer_v1_button(pointer, NowMs(), kLeftButton, WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(pointer);
  zwlr_virtual_pointer_v1_destroy(pointer);
  ok = ok && wl_display_roundtrip(display) != -1;
  if (!ok) {
    std::fprintf(stderr, "virtual_click: the connection broke before the click was taken\n");
    return 1;
  }
  wl_display_disconnect(display);
  return 0;
}
