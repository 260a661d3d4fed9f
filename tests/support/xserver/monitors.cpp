/*
 * Replaces the monitors an X server lists with the test's own through RandR 1.5 monitor requests,
 * after checking that the server has that version and at least one output.
 */
#include "monitors.h"

#include <X11/extensions/Xrandr.h>

#include <stdexcept>

namespace deskdig::testing {

void SetMonitors(Display* display, const std::vector<TestMonitor>& monitors) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
      major * 100 + minor < 105) {
    throw std::runtime_error("the X server has no RandR 1.5: it cannot list monitors");
  }
  const Window root = DefaultRootWindow(display);
  XRRScreenResources* resources = XRRGetScreenResources(display, root);
  if (resources == nullptr || resources->noutput < 1) {
    if (resources != nullptr) XRRFreeScreenResources(resources);
    throw std::runtime_error("the X server has no output to give a monitor");
  }
  const RROutput output = resources->outputs[0];
  XRRFreeScreenResources(resources);
  bool first = true;
  for (const TestMonitor& m : monitors) {
    // Only the first monitor gets room for one output, the server's first; the others have none.
    XRRMonitorInfo* info = XRRAllocateMonitor(display, first ? 1 : 0);
    info->name = XInternAtom(display, m.name.c_str(), False);
    info->primary = m.primary ? True : False;
    info->automatic = False;
    info->x = m.area.x;
    info->y = m.area.y;
    info->width = m.area.w;
    info->height = m.area.h;
    // Millimetres at 96 DPI: what xrandr would be given.
    info->mwidth = m.area.w * 254 / 960;
    info->mheight = m.area.h * 254 / 960;
    if (first) info->outputs[0] = output;
    XRRSetMonitor(display, root, info);
    XRRFreeMonitors(info);
    first = false;
  }
  XSync(display, False);
}

}  // namespace deskdig::testing
