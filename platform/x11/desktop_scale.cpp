#include "platform/x11/desktop_scale.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/common/scale_choice.h"

namespace deskdig {
namespace {

constexpr double kUnscaledDpi = 96.0;

// Without the blanks around it (and a CR, should a database have CRLF lines).
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// The value of the line "Xft.dpi: <number>", the whole value a number.
std::optional<double> DpiOf(std::string_view line) {
  const auto colon = line.find(':');
  if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") return std::nullopt;
  const std::string_view value = Trimmed(line.substr(colon + 1));
  // Not strtod: the number is written the same whatever the program's locale.
  double dpi = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
  if (value.empty() || error != std::errc{} || end != value.data() + value.size()) return std::nullopt;
  return dpi;
}

}  // namespace

int DesktopScaleFromResources(const char* resources) {
  if (resources == nullptr) return 1;
  std::string_view rest = resources;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    // WholeScale gives 1 for anything that is not a number above zero.
    if (const std::optional<double> dpi = DpiOf(line)) return WholeScale(*dpi / kUnscaledDpi);
  }
  return 1;
}

}  // namespace deskdig
