// The scale the game plays at on a desktop that draws everything larger (a
// laptop at 200%): each game pixel is an s x s block of screen pixels, so the
// figure is as large as the desktop's own text. One whole number, from the
// desktop or given by the player; both entries (Linux, Windows) read it here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace deskdig {

// Beyond this the game's screen would be a few dozen blocks across.
inline constexpr int kLargestScale = 8;

// The desktop's own scale factor (1.0, 1.25, 1.5, 2.0 ...) as a whole scale:
// rounded to the nearest, halves up (1.5 gives 2), at least 1, at most
// kLargestScale. Anything that is not a number above zero gives 1.
int WholeScale(double factor);

// A scale given as text by `source` (an option or a variable, named in the
// message): a whole number from 1 to kLargestScale, written as decimal digits
// only. Otherwise nothing, and `why` says so in one line.
std::optional<int> ParseScale(std::string_view text, std::string_view source, std::string& why);

}  // namespace deskdig
