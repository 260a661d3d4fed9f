// A screen back end that hands everything on to another one and keeps each
// frame's pixels on the way, so that a floor can show the very same pixels
// again through that back end with nothing of the game around them.
#pragma once

#include <memory>
#include <vector>

#include "port/screen_backend.h"

namespace deskdig::bench {

class RecordedScreen final : public ScreenBackend {
 public:
  explicit RecordedScreen(ScreenBackend& shown) : shown_(shown) {}

  PixelSize size() const override { return shown_.size(); }
  std::unique_ptr<ScreenPicture> capture() override { return shown_.capture(); }
  void put(const PixelRect& area, const Pixel* pixels) override {
    puts_.push_back({area, std::vector<Pixel>(pixels, pixels + static_cast<std::ptrdiff_t>(area.w) * area.h)});
    shown_.put(area, pixels);
  }
  std::vector<PixelRect> drawnByOthers() override { return shown_.drawnByOthers(); }
  void endBatch() override { shown_.endBatch(); }

  // The pixels put since the last call.
  struct Put {
    PixelRect area;
    std::vector<Pixel> pixels;
  };
  std::vector<Put> take() {
    std::vector<Put> taken;
    taken.swap(puts_);
    return taken;
  }

 private:
  ScreenBackend& shown_;
  std::vector<Put> puts_;
};

}  // namespace deskdig::bench
