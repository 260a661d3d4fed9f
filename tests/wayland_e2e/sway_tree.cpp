#include "sway_tree.h"

#include <regex>

namespace deskdig::testing {
namespace {

// The object around `at`: from its opening brace to its closing one. A window
// is a leaf of the tree, so its object holds no other window.
std::string EnclosingObject(const std::string& json, std::size_t at) {
  int depth = 0;
  std::size_t start = at;
  while (start > 0) {
    --start;
    if (json[start] == '}') ++depth;
    if (json[start] == '{' && depth-- == 0) break;
  }
  depth = 0;
  std::size_t end = at;
  for (; end < json.size(); ++end) {
    if (json[end] == '{') ++depth;
    if (json[end] == '}' && depth-- == 0) break;
  }
  return json.substr(start, end + 1 - start);
}

}  // namespace

std::optional<TreeWindow> FindWindow(const std::string& tree, const std::string& appId) {
  const std::regex appIdField("\"app_id\":\\s*\"" + appId + "\"");
  std::smatch found;
  if (!std::regex_search(tree, found, appIdField)) return std::nullopt;
  const std::string window = EnclosingObject(tree, static_cast<std::size_t>(found.position(0)));

  static const std::regex name(R"re("name":\s*"((?:[^"\\]|\\.)*)")re");
  static const std::regex focused(R"re("focused":\s*(true|false))re");
  // "rect" with its opening quote: not "window_rect" nor "deco_rect".
  static const std::regex rect(R"re("rect":\s*\{\s*"x":\s*(-?\d+),\s*"y":\s*(-?\d+),\s*"width":\s*(\d+),\s*"height":\s*(\d+))re");
  std::smatch nameMatch, focusedMatch, rectMatch;
  if (!std::regex_search(window, nameMatch, name) || !std::regex_search(window, focusedMatch, focused) ||
      !std::regex_search(window, rectMatch, rect)) {
    return std::nullopt;
  }
  return TreeWindow{nameMatch[1],
                    {std::stoi(rectMatch[1]), std::stoi(rectMatch[2]), std::stoi(rectMatch[3]), std::stoi(rectMatch[4])},
                    focusedMatch[1] == "true"};
}

}  // namespace deskdig::testing
