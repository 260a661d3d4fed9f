/*
 * Makes a wl_buffer in shared memory: an anonymous memfd of stride x height bytes, mapped
 * read-write here and handed to the compositor through a pool used only once. The pool and the
 * descriptor are let go as soon as the buffer exists, because the mapping and the buffer keep the
 * memory. The destructor destroys the buffer and unmaps the memory. busy_ is set by markCommitted
 * and cleared by the compositor's release event through the listener.
 */
#include "platform/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/wayland/wayland_error.h"

namespace deskdig {

namespace {

const wl_buffer_listener kReleaseListener{
    [](void* data, wl_buffer*) { *static_cast<bool*>(data) = false; },
};

// Gives the size in bytes: a stride of 7680 and a height of 1080 are told as 8294400.
[[noreturn]] void Fail(const char* step, std::size_t size) {
  throw WaylandError(std::string("cannot ") + step + " " + std::to_string(size) +
                     " bytes of memory to share with the Wayland compositor: " + std::strerror(errno));
}

}  // namespace

ShmBuffer::ShmBuffer(wl_shm* shm, int width, int height, int stride, std::uint32_t format)
    : width_(width), height_(height), stride_(stride), format_(format),
      size_(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height)) {
  const int fd = memfd_create("deskdig", MFD_CLOEXEC);
  if (fd < 0) Fail("make", size_);
  // ftruncate leaves a hole: pages come into being only where written.
  if (ftruncate(fd, static_cast<off_t>(size_)) < 0) {
    ::close(fd);
    Fail("reserve", size_);
  }
  void* mapped = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) {
    ::close(fd);
    Fail("map", size_);
  }
  bytes_ = static_cast<std::uint8_t*>(mapped);
  // The library sends a duplicate of the descriptor, so ours can go at once.
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size_));
  // Offset 0 and the pool's full size, so the buffer is the whole pool.
  buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
  wl_shm_pool_destroy(pool);
  ::close(fd);
  wl_buffer_add_listener(buffer_, &kReleaseListener, &busy_);
}

ShmBuffer::~ShmBuffer() {
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  if (bytes_ != nullptr) munmap(bytes_, size_);
}

}  // namespace deskdig
