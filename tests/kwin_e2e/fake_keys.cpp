// Keys pressed and released through KWin's fake input interface, for tests in
// a KWin session, which offers no virtual keyboard (KWin exposes the interface
// to every client when KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 is in its
// environment):
//
//   fake_keys STEP...
//
// A step is +KEY (press), -KEY (release), KEY (press and release), a pause
// in milliseconds (e.g. 300), or @X,Y, which moves the pointer to that point
// of the screen; KEY one of Left, Right, Up, z, x, F1, F5, Escape, Shift_L. Each step reaches the compositor before the next starts. Exits 0
// once the compositor has taken them all, 2 when it offers no fake input of
// version 4 (the one with keys), 1 on any other failure; each failure with
// one line on stderr.
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fake-input-client-protocol.h"

namespace {

// Linux input event codes, as KWin takes them.
struct Key {
  const char* name;
  std::uint32_t code;
};
constexpr Key kKeys[] = {{"Escape", 1}, {"z", 44}, {"x", 45}, {"F1", 59},  {"F5", 63},
                         {"Up", 103},   {"Left", 105}, {"Right", 106}, {"Shift_L", 42}};
constexpr std::uint32_t kReleased = 0, kPressed = 1;

struct Globals {
  org_kde_kwin_fake_input* input = nullptr;
  std::uint32_t version = 0;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
  auto& globals = *static_cast<Globals*>(data);
  if (std::string_view(interface) == org_kde_kwin_fake_input_interface.name && globals.input == nullptr) {
    globals.version = version;
    if (version >= 4) {
      globals.input = static_cast<org_kde_kwin_fake_input*>(
          wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    }
  }
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};

bool FindKey(std::string_view name, std::uint32_t& code) {
  for (const Key& key : kKeys) {
    if (name == key.name) {
      code = key.code;
      return true;
    }
  }
  return false;
}

bool ParsePoint(const std::string& text, int& x, int& y) {
  char end = '\0';
  return text.starts_with("@") && std::sscanf(text.c_str(), "@%d,%d%c", &x, &y, &end) == 2 && x >= 0 && y >= 0;
}

bool ParsePause(const std::string& text, unsigned& milliseconds) {
  char* end = nullptr;
  const unsigned long parsed = std::strtoul(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || parsed > 60000) return false;
  milliseconds = static_cast<unsigned>(parsed);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fake_keys STEP... (+KEY, -KEY, KEY or a pause in ms)\n");
    return 1;
  }
  // Every step checked before the first key goes: no half-typed run.
  for (int i = 1; i < argc; ++i) {
    std::string step = argv[i];
    unsigned pause = 0;
    std::uint32_t code = 0;
    int x = 0, y = 0;
    if (ParsePoint(step, x, y)) continue;
    if (!step.empty() && (step[0] == '+' || step[0] == '-')) step.erase(0, 1);
    if (!ParsePause(step, pause) && !FindKey(step, code)) {
      std::fprintf(stderr, "fake_keys: '%s' is no key it knows and no pause\n", argv[i]);
      return 1;
    }
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "fake_keys: cannot connect to the Wayland compositor\n");
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  if (wl_display_roundtrip(display) == -1) {
    std::fprintf(stderr, "fake_keys: the compositor did not answer\n");
    return 1;
  }
  if (globals.input == nullptr) {
    std::fprintf(stderr, globals.version == 0 ? "fake_keys: the compositor offers no org_kde_kwin_fake_input\n"
                                              : "fake_keys: the compositor's org_kde_kwin_fake_input has no keys\n");
    wl_display_disconnect(display);
    return 2;
  }
  org_kde_kwin_fake_input_authenticate(globals.input, "deskdig tests", "typing into the game under test");
  int status = 0;
  for (int i = 1; i < argc && status == 0; ++i) {
    std::string step = argv[i];
    unsigned pause = 0;
    int x = 0, y = 0;
    if (ParsePause(step, pause)) {
      usleep(pause * 1000);
      continue;
    }
    if (ParsePoint(step, x, y)) {
      org_kde_kwin_fake_input_pointer_motion_absolute(globals.input, wl_fixed_from_int(x), wl_fixed_from_int(y));
      if (wl_display_roundtrip(display) == -1) status = 1;
      continue;
    }
    const char kind = step[0] == '+' || step[0] == '-' ? step[0] : '=';
    if (kind != '=') step.erase(0, 1);
    std::uint32_t code = 0;
    FindKey(step, code);
    if (kind != '-') org_kde_kwin_fake_input_keyboard_key(globals.input, code, kPressed);
    if (kind == '=') {
      // A tap long enough for a frame tick of the game to see the key held.
      if (wl_display_roundtrip(display) == -1) status = 1;
      usleep(100 * 1000);
    }
    if (kind != '+') org_kde_kwin_fake_input_keyboard_key(globals.input, code, kReleased);
    if (wl_display_roundtrip(display) == -1) status = 1;
  }
  if (status != 0) std::fprintf(stderr, "fake_keys: the compositor closed the connection\n");
  org_kde_kwin_fake_input_destroy(globals.input);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return status;
}
