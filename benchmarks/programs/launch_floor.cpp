// The floor under the game's launch: a bare program that opens the display,
// copies the root into a pixmap and reads the pixmap back once, whole, through
// MIT-SHM. Then it marks the place where the game's figure first appears, so the
// benchmark sees it finish exactly as it sees the game's first frame.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("launch_floor: cannot open the display\n", stderr);
    return 1;
  }
  if (!XShmQueryExtension(display)) {
    std::fputs("launch_floor: the display has no MIT-SHM\n", stderr);
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const auto width = static_cast<unsigned>(DisplayWidth(display, screen));
  const auto height = static_cast<unsigned>(DisplayHeight(display, screen));
  const auto depth = static_cast<unsigned>(DefaultDepth(display, screen));

  XShmSegmentInfo segment{};
  XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), depth, ZPixmap, nullptr, &segment, width,
                                  height);
  segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = False;
  XShmAttach(display, &segment);
  shmctl(segment.shmid, IPC_RMID, nullptr);

  XGCValues values{};
  values.subwindow_mode = IncludeInferiors;
  values.graphics_exposures = False;
  values.foreground = WhitePixel(display, screen);
  GC gc = XCreateGC(display, root, GCSubwindowMode | GCGraphicsExposures | GCForeground, &values);
  const Pixmap snapshot = XCreatePixmap(display, root, width, height, depth);
  XCopyArea(display, root, snapshot, gc, 0, 0, width, height, 0, 0);
  XShmGetImage(display, snapshot, image, 0, 0, AllPlanes);

  // The game's figure, first frame: 6x12 at the top centre, two pixels down.
  XFillRectangle(display, root, gc, static_cast<int>(width / 2), 2, 6, 12);
  XSync(display, False);

  XShmDetach(display, &segment);
  image->data = nullptr;
  XDestroyImage(image);
  shmdt(segment.shmaddr);
  XFreePixmap(display, snapshot);
  XFreeGC(display, gc);
  XCloseDisplay(display);
  return 0;
}
