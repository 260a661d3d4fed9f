/*
 * Lists the RandR monitors with their names, rectangles and primary flags, then picks the
 * rectangle to play on, cut to the root. ListMonitors feeds ChooseMonitor. A request by name
 * either matches or fails with a one-line reason. Without a name the choice never fails and ends
 * at the whole root.
 */
#include "platform/x11/monitor_choice.h"

#include <X11/extensions/Xrandr.h>

#include "platform/common/printable.h"
#include "platform/x11/rect_overlap.h"

namespace deskdig {
namespace {

std::string AtomName(Display* display, Atom atom) {
  // None and a failed lookup both give an empty name instead of a null pointer.
  if (atom == None) return "";
  char* text = XGetAtomName(display, atom);
  if (text == nullptr) return "";
  std::string name = text;
  XFree(text);
  return name;
}

std::string NamesOf(const std::vector<Monitor>& monitors) {
  std::string names;
  for (const Monitor& monitor : monitors) names += (names.empty() ? "" : ", ") + Printable(monitor.name);
  return names;
}

}  // namespace

std::vector<Monitor> ListMonitors(Display* display, Window root) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor)) return {};
  // Older servers yield an empty list, which, with no name asked for, leads ChooseMonitor to the
  // whole root.
  if (major < 1 || (major == 1 && minor < 5)) return {};  // monitors came with 1.5
  int count = 0;
  // True asks the server for the active monitors only.
  XRRMonitorInfo* infos = XRRGetMonitors(display, root, True, &count);
  std::vector<Monitor> monitors;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& info = infos[i];
    monitors.push_back({AtomName(display, info.name), {info.x, info.y, info.width, info.height}, info.primary != 0});
  }
  if (infos != nullptr) XRRFreeMonitors(infos);
  return monitors;
}

std::optional<PixelRect> ChooseMonitor(const std::vector<Monitor>& monitors, PixelSize rootSize, const char* wanted,
                                       std::string& why) {
  const PixelRect root{0, 0, rootSize.width, rootSize.height};
  const auto onRoot = [&](const Monitor& monitor) { return Overlap(monitor.area, root); };
  if (wanted != nullptr) {
    for (const Monitor& monitor : monitors) {
      // The first monitor with that name decides; a later duplicate is never looked at, even when
      // the first lies off the root.
      if (monitor.name != wanted) continue;
      if (!onRoot(monitor).empty()) return onRoot(monitor);
      why = "monitor '" + Printable(wanted) + "' lies outside the screen";
      return std::nullopt;
    }
    why = "there is no monitor named '" + Printable(wanted) + "'; " +
          (monitors.empty() ? std::string("the server lists no monitor")
                            : "the monitors are " + NamesOf(monitors));
    return std::nullopt;
  }
  for (const Monitor& monitor : monitors) {
    if (monitor.primary && !onRoot(monitor).empty()) return onRoot(monitor);
  }
  // Reached when no primary monitor touches the root: a monitor at (0,0) wins, cut to the root.
  for (const Monitor& monitor : monitors) {
    if (monitor.area.x == 0 && monitor.area.y == 0 && !onRoot(monitor).empty()) return onRoot(monitor);
  }
  // No monitors, or none that qualify, leave the whole root.
  return root;
}

}  // namespace deskdig
