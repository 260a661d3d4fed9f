// The screen of a KWin session as KWin itself shows it, read through its
// org.kde.KWin.ScreenShot2 interface (which KWin answers without asking
// when KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 is in its environment):
//
//   kwin_screen_read FILE.ppm
//
// The whole workspace at its pixels, without the cursor, written as a binary
// PPM. Exits 0, or 1 with one line on stderr.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

int Fail(const QString& why) {
  std::fprintf(stderr, "kwin_screen_read: %s\n", why.toLocal8Bit().constData());
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc != 2) return Fail(QStringLiteral("usage: kwin_screen_read FILE.ppm"));
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return Fail(QStringLiteral("no pipe"));
  // The message holds a copy of the pipe's writing end: it goes before the
  // reading starts, or the pipe would never end.
  const QDBusMessage reply = [&] {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"), QStringLiteral("org.kde.KWin.ScreenShot2"),
        QStringLiteral("CaptureWorkspace"));
    call << QVariantMap{{QStringLiteral("native-resolution"), true}, {QStringLiteral("include-cursor"), false}}
         << QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]));
    close(ends[1]);  // KWin gets its own copy: the pipe ends when KWin has written everything
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
  }();
  if (reply.type() != QDBusMessage::ReplyMessage) return Fail(reply.errorMessage());
  const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().value(0));
  const int width = results.value(QStringLiteral("width")).toInt();
  const int height = results.value(QStringLiteral("height")).toInt();
  const int stride = results.value(QStringLiteral("stride")).toInt();
  const auto format = static_cast<QImage::Format>(results.value(QStringLiteral("format")).toInt());
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  for (;;) {
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  close(ends[0]);
  if (width <= 0 || height <= 0 || bytes.size() < static_cast<std::size_t>(stride) * height) {
    return Fail(QStringLiteral("KWin gave %1 bytes for %2x%3").arg(bytes.size()).arg(width).arg(height));
  }
  const QImage image =
      QImage(bytes.data(), width, height, stride, format).convertToFormat(QImage::Format_RGB888);
  std::ofstream file(argv[1], std::ios::binary);
  file << "P6\n" << width << " " << height << "\n255\n";
  for (int y = 0; y < height; ++y) file.write(reinterpret_cast<const char*>(image.constScanLine(y)), width * 3);
  return file ? 0 : Fail(QStringLiteral("cannot write ") + QString::fromLocal8Bit(argv[1]));
}
