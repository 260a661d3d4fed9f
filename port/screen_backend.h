// What a screen back end provides to the portable layer of the Windows names
// (port/gdi_layer.cpp), and nothing more: the port owns every bitmap and does
// every copy, fill and pixel read on memory; a back end only shows pixels.
//
// A screen back end provides (platform/headless is the template):
//   [ ] size()           the screen's width and height in pixels
//   [ ] capture()        a frozen picture of the screen as it shows now, which the
//                        port reads in rectangles as the game first needs them;
//                        asked for once, before anything is put on the screen
//   [ ] put()            pixels to show: rectangles of 0x00bbggrr values, some
//                        carrying kRestored
//   [ ] drawnByOthers()  where the screen may no longer show what was put there
//                        since the last call (another program drew, the drawing
//                        moved to another place); asked before each batch
//   [ ] endBatch()       the end of a batch: whatever was put goes out now
//   [ ] news()           optional, for a program that sleeps while nothing
//                        changes: what has arrived since the last batch, read
//                        without waiting and kept for drawnByOthers()
// A back end that cannot do its part says so in one line (an exception whose
// message is that line); it never calls back into the layer.
// Off Windows only; the game and the form stand-ins never include this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace deskdig {

using Pixel = std::uint32_t;  // 0x00bbggrr
inline constexpr Pixel kWhite = 0x00FFFFFFu;  // what WHITENESS fills with

// A value the layer puts with this bit set puts back what the screen showed
// when it was captured. A back end that draws on the desktop itself paints it
// as its colour; one that draws in an overlay above the desktop makes it
// see-through, so whatever is beneath now shows.
inline constexpr Pixel kRestored = 0x01000000u;

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
};

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

// What a back end has learnt between batches: where others drew (what the
// next drawnByOthers() will return), and whether something else calls for the
// next batch whatever the game drew (a compositor came or went, the drawing must
// move, an output changed).
struct ScreenNews {
  bool redo = false;
  std::vector<PixelRect> drawnByOthers;
};

// The screen as it showed when it was captured; it never changes afterwards.
class ScreenPicture {
 public:
  virtual ~ScreenPicture() = default;
  // Writes area.h rows of area.w pixels into `out`, each row `stride` pixels
  // after the one before; `area` lies inside the screen.
  virtual void read(const PixelRect& area, Pixel* out, std::size_t stride) = 0;
};

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;

  virtual PixelSize size() const = 0;
  virtual std::unique_ptr<ScreenPicture> capture() = 0;
  // area.h rows of area.w values, `area` inside the screen and never empty.
  virtual void put(const PixelRect& area, const Pixel* pixels) = 0;
  virtual std::vector<PixelRect> drawnByOthers() = 0;
  virtual void endBatch() = 0;
  // A back end that cannot tell says nothing has changed: then a program may
  // only sleep where nobody can draw over its drawing (as in an overlay).
  virtual ScreenNews news() { return {}; }
};

// The back end the layer forwards to; the caller keeps it alive while installed.
// Installing one starts with nothing known of the screen and nothing captured.
void InstallScreenBackend(ScreenBackend* backend);

// The end of a batch of drawing (the window shell calls it after each handler):
// where others drew is forgotten, the pixels that changed go to the back end,
// then the batch ends.
void FlushScreen();

// Between batches, for a program that sleeps while its own drawing would not
// change: whether the back end's news calls for the next batch, that is, it
// says so itself or another program drew where the last batch drew.
bool ScreenHasNews();

// Every batch hands over every pixel it drew, changed or not, and nothing else:
// the same as if everything were drawn over by others before every batch. For
// tests that compare the two ways.
void SendEveryDrawing(bool every);

}  // namespace deskdig
