/*
 * Sends libwayland-client's log lines to the error output with control characters escaped. While
 * any QuietWaylandLibrary lives on the calling thread, those lines are dropped instead. A nesting
 * counter allows such guards to overlap.
 */
#include "platform/wayland/library_log.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "platform/common/printable.h"

namespace deskdig {
namespace {

// The counter is per thread, so quieting one thread's connection attempt drops no other thread's
// messages; nested guards stack.
thread_local int quietDepth = 0;

// The library's messages end with their own newline; a longer one is cut.
__attribute__((format(printf, 1, 0))) void Print(const char* format, va_list arguments) {
  if (quietDepth > 0) return;
  char text[1024];
  const int length = std::vsnprintf(text, sizeof text, format, arguments);
  if (length < 0) return;
  // vsnprintf returns the full length it wanted, so the text is cut to the 1023 characters that
  // fit.
  std::string_view message(text, std::min(static_cast<std::size_t>(length), sizeof text - 1));
  if (message.ends_with('\n')) message.remove_suffix(1);
  std::fprintf(stderr, "%s\n", Printable(message, LineBreaks::AsSpaces).c_str());
}

}  // namespace

void RouteWaylandLibraryLog() { wl_log_set_handler_client(&Print); }

QuietWaylandLibrary::QuietWaylandLibrary() { ++quietDepth; }

QuietWaylandLibrary::~QuietWaylandLibrary() { --quietDepth; }

}  // namespace deskdig
