#include "platform/common/scale_choice.h"

#include <cmath>

#include "platform/common/printable.h"

namespace deskdig {

int WholeScale(double factor) {
  if (!(factor > 0) || !std::isfinite(factor)) return 1;
  const double whole = std::floor(factor + 0.5);
  if (whole < 1) return 1;
  if (whole > kLargestScale) return kLargestScale;
  return static_cast<int>(whole);
}

std::optional<int> ParseScale(std::string_view text, std::string_view source, std::string& why) {
  int value = 0;
  // Digits only: no sign, no spaces, no "2.0"; leading zeros are harmless.
  bool digits = !text.empty();
  for (const char c : text) {
    if (c < '0' || c > '9') {
      digits = false;
      break;
    }
    value = value * 10 + (c - '0');
    if (value > kLargestScale) break;  // no overflow on a long number
  }
  if (digits && value >= 1 && value <= kLargestScale) return value;
  why = std::string(source) + " is '" + Printable(text) + "'; it must be a whole number from 1 to " +
        std::to_string(kLargestScale);
  return std::nullopt;
}

}  // namespace deskdig
