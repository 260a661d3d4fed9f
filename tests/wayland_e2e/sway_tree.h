// A window as sway's tree (swaymsg -t get_tree) shows it: enough of the JSON
// read for the tests, without a JSON library.
#pragma once

#include <optional>
#include <string>

#include "pixels.h"

namespace deskdig::testing {

struct TreeWindow {
  std::string title;  // the tree's "name"
  Box rect;           // on the screen, in pixels
  bool focused;
};

// The window whose app_id is `appId` in the tree `tree`; nullopt when there is none.
std::optional<TreeWindow> FindWindow(const std::string& tree, const std::string& appId);

}  // namespace deskdig::testing
