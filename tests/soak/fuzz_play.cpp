// libFuzzer target: the input is a small desktop picture and a key sequence.
// Layout: width byte, height byte, then 4-colour pixels two bits each, then one
// input byte per tick (keys and menu commands, as in random_run.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "random_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  deskdig::soak::Desktop desktop;
  desktop.width = 13 + data[0] % 52;
  desktop.height = 13 + data[1] % 52;
  const std::size_t cells = static_cast<std::size_t>(desktop.width) * desktop.height;
  const std::size_t pictureBytes = (cells + 3) / 4;
  static constexpr deskdig::Pixel kPalette[4] = {0x00336699u, 0x00336698u, 0x00FFFFFFu, 0x00000000u};
  desktop.pixels.resize(cells);
  for (std::size_t i = 0; i < cells; ++i) {
    const std::size_t byte = 2 + i / 4;
    const int bits = byte < size ? (data[byte] >> (2 * (i % 4))) & 3 : 0;
    desktop.pixels[i] = kPalette[bits];
  }
  std::vector<deskdig::soak::Input> inputs;
  for (std::size_t i = 2 + pictureBytes; i < size; ++i) inputs.push_back(data[i]);
  const auto result = deskdig::soak::Play(desktop, inputs, 1, 1);
  if (!result.ok) std::abort();
  return 0;
}
