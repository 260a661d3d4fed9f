// A wl_buffer in memory shared with the compositor: an anonymous memfd, so no
// file appears in /dev/shm or the runtime directory, zero until written (for
// ARGB, fully transparent) and resident only where written.
#pragma once

#include <cstddef>
#include <cstdint>

struct wl_buffer;
struct wl_shm;

namespace deskdig {

class ShmBuffer {
 public:
  // `format` is a wl_shm format. Throws WaylandError when the memory cannot be had.
  ShmBuffer(wl_shm* shm, int width, int height, int stride, std::uint32_t format);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* buffer() const { return buffer_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  std::uint32_t format() const { return format_; }
  const std::uint8_t* bytes() const { return bytes_; }
  std::size_t size() const { return size_; }
  std::uint32_t* row(int y) { return reinterpret_cast<std::uint32_t*>(bytes_ + static_cast<std::size_t>(y) * stride_); }
  const std::uint32_t* row(int y) const {
    return reinterpret_cast<const std::uint32_t*>(bytes_ + static_cast<std::size_t>(y) * stride_);
  }

  // Held by the compositor: attached and committed, not released since. Its
  // pixels must not change meanwhile.
  bool busy() const { return busy_; }
  void markCommitted() { busy_ = true; }

 private:
  int width_, height_, stride_;
  std::uint32_t format_;
  std::size_t size_;
  std::uint8_t* bytes_ = nullptr;
  wl_buffer* buffer_ = nullptr;
  bool busy_ = false;
};

}  // namespace deskdig
