/*
 * Wraps a physical screen back end so that the game sees a screen scale times smaller. capture
 * stores the full-resolution launch picture in a MemoryBitmap that is read tile by tile at first
 * need. BlockCorners samples that bitmap for the game's reads, and put consults it for restored
 * pixels. put enlarges game rectangles to physical ones, while the rectangles from news and
 * drawnByOthers shrink to the game blocks they touch.
 */
#include "port/scaled_screen.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "port/memory_bitmap.h"

namespace deskdig {

namespace {

// The game's view of the launch picture: each pixel the corner of its block.
class BlockCorners : public ScreenPicture {
 public:
  BlockCorners(std::shared_ptr<MemoryBitmap> launch, int scale) : launch_(std::move(launch)), scale_(scale) {}

  void read(const PixelRect& area, Pixel* out, std::size_t stride) override {
    for (int y = 0; y < area.h; ++y) {
      Pixel* row = out + static_cast<std::size_t>(y) * stride;
      // Game pixel (x, y) reads physical pixel (x*scale, y*scale), the top-left corner of its
      // block.
      for (int x = 0; x < area.w; ++x) row[x] = launch_->at((area.x + x) * scale_, (area.y + y) * scale_);
    }
  }

 private:
  std::shared_ptr<MemoryBitmap> launch_;
  int scale_;
};

int CeilDiv(int value, int by) { return (value + by - 1) / by; }

}  // namespace

ScaledScreen::ScaledScreen(std::unique_ptr<ScreenBackend> physical, int scale)
    : physical_(std::move(physical)), scale_(scale) {
  if (scale_ < 1) throw std::invalid_argument("a screen's scale is at least 1");
}

ScaledScreen::~ScaledScreen() = default;

PixelSize ScaledScreen::size() const {
  const PixelSize full = physical_->size();
  return {full.width / scale_, full.height / scale_};
}

std::unique_ptr<ScreenPicture> ScaledScreen::capture() {
  const std::shared_ptr<ScreenPicture> picture = physical_->capture();
  const PixelSize full = physical_->size();
  launch_ = std::make_shared<MemoryBitmap>(full.width, full.height);
  // Copying the whole screen only notes per-tile origins; the physical pixels are read when a
  // block corner or a restored pixel first needs them.
  launch_->copy({0, 0, full.width, full.height}, picture, 0, 0);
  return std::make_unique<BlockCorners>(launch_, scale_);
}

void ScaledScreen::put(const PixelRect& area, const Pixel* pixels) {
  // At scale 2 the game area {3, 1, 2, 1} becomes physical {6, 2, 4, 2}. Physical row y takes game
  // row y/2 and column x takes game column x/2, so each game pixel fills a 2 x 2 block.
  const PixelRect full{area.x * scale_, area.y * scale_, area.w * scale_, area.h * scale_};
  blocks_.resize(static_cast<std::size_t>(full.w) * full.h);
  for (int y = 0; y < full.h; ++y) {
    const Pixel* from = pixels + static_cast<std::size_t>(y / scale_) * area.w;
    Pixel* row = &blocks_[static_cast<std::size_t>(y) * full.w];
    for (int x = 0; x < full.w; ++x) {
      const Pixel value = from[x / scale_];
      // Each physical pixel of a restored block gets its own launch colour.
      row[x] = (value & kRestored) != 0 && launch_ ? launch_->at(full.x + x, full.y + y) | kRestored : value;
    }
  }
  physical_->put(full, blocks_.data());
}

std::vector<PixelRect> ScaledScreen::drawnByOthers() { return InBlocks(physical_->drawnByOthers()); }

ScreenNews ScaledScreen::news() {
  ScreenNews news = physical_->news();
  news.drawnByOthers = InBlocks(news.drawnByOthers);
  return news;
}

std::vector<PixelRect> ScaledScreen::InBlocks(const std::vector<PixelRect>& physical) const {
  const PixelSize game = size();
  std::vector<PixelRect> blocks;
  for (const PixelRect& r : physical) {
    // Rounds outward. At scale 2 the physical {3, 0, 2, 1} spans x 3 to 5, which gives game
    // columns 1 to 3, so {1, 0, 2, 1}. The result is clamped to the game size, so a rectangle
    // lying only in the partial edge strip is dropped.
    const int left = std::max(r.x / scale_, 0);
    const int top = std::max(r.y / scale_, 0);
    const int right = std::min(CeilDiv(r.x + r.w, scale_), game.width);
    const int bottom = std::min(CeilDiv(r.y + r.h, scale_), game.height);
    if (right > left && bottom > top) blocks.push_back({left, top, right - left, bottom - top});
  }
  return blocks;
}

void ScaledScreen::endBatch() { physical_->endBatch(); }

}  // namespace deskdig
