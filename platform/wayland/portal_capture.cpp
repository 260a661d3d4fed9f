#include "platform/wayland/portal_capture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/common/printable.h"
#include "platform/wayland/portal_response.h"
#include "platform/wayland/wayland_error.h"

namespace deskdig {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kConnectionName = QStringLiteral("deskdig-portal");

std::string Seconds(std::chrono::milliseconds time) {
  return std::to_string((time.count() + 999) / 1000) + " s";
}

// The session bus's address, found as libdbus would find it, but never by
// starting a bus of our own (its autolaunch runs dbus-launch): "" when there
// is none.
std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
    return address;
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    const std::string socket = std::string(runtime) + "/bus";
    struct stat status {};
    if (stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) return "unix:path=" + socket;
  }
  return {};
}

// Qt delivers the bus's signals through an event loop, which needs an
// application object; the entry reads the screen before Qt's window shell
// makes its own, so one lives here for the call when there is none.
class ApplicationForTheCall {
 public:
  ApplicationForTheCall() {
    if (QCoreApplication::instance() == nullptr) application_ = std::make_unique<QCoreApplication>(argc_, argv_);
  }

 private:
  int argc_ = 1;
  char name_[8] = "deskdig";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QCoreApplication> application_;
};

class PrivateBusConnection {
 public:
  explicit PrivateBusConnection(const std::string& address)
      : bus_(QDBusConnection::connectToBus(QString::fromStdString(address), kConnectionName)) {}
  ~PrivateBusConnection() { QDBusConnection::disconnectFromBus(kConnectionName); }
  PrivateBusConnection(const PrivateBusConnection&) = delete;
  PrivateBusConnection& operator=(const PrivateBusConnection&) = delete;
  QDBusConnection& bus() { return bus_; }

 private:
  QDBusConnection bus_;
};

// The file the portal wrote, deleted when this goes, however the capture ends.
class PortalFile {
 public:
  ~PortalFile() { remove(); }
  void take(const QString& path) { path_ = path; }
  void remove() {
    if (!path_.isEmpty()) QFile::remove(path_);
    path_.clear();
  }

 private:
  QString path_;
};

// Where the portal will answer: the request's path is made of our unique
// name on the bus and our token, so it is known (and listened to) before the
// call, and no answer can come before we listen.
QString RequestPath(const QString& uniqueName, const QString& token) {
  QString sender = uniqueName;
  if (sender.startsWith(QLatin1Char(':'))) sender.remove(0, 1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

[[noreturn]] void ThrowCallError(const QDBusMessage& reply, std::chrono::milliseconds deadline) {
  const QDBusError::ErrorType type = QDBusError(reply).type();
  if (type == QDBusError::ServiceUnknown) {
    throw WaylandError(
        "the compositor offers no wlr-screencopy and no desktop portal runs on the session bus "
        "(org.freedesktop.portal.Desktop): deskdig cannot read the screen");
  }
  if (type == QDBusError::UnknownMethod || type == QDBusError::UnknownInterface ||
      type == QDBusError::UnknownObject) {
    throw WaylandError("the desktop portal offers no Screenshot interface: deskdig cannot read the screen");
  }
  if (type == QDBusError::NoReply || type == QDBusError::Timeout || type == QDBusError::TimedOut) {
    throw WaylandError("the desktop portal did not answer the screenshot request within " + Seconds(deadline));
  }
  // The portal's own words, which may hold anything.
  throw WaylandError("the desktop portal refused the screenshot request: " +
                     Printable(reply.errorMessage().simplified().toStdString()));
}

bool Listen(QDBusConnection& bus, const QString& path, PortalResponse& response) {
  return bus.connect(kService, path, kRequest, QStringLiteral("Response"), &response, SLOT(take(uint, QVariantMap)));
}

// The picture's `part` as the game keeps it: red in the low byte.
void Convert(const QImage& image, const PixelRect& part, Pixel* picture) {
  const QImage rgb = image.copy(part.x, part.y, part.w, part.h).convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb c = row[x];
      *picture++ = static_cast<Pixel>(qRed(c)) | static_cast<Pixel>(qGreen(c)) << 8 |
                   static_cast<Pixel>(qBlue(c)) << 16;
    }
  }
}

}  // namespace

void CaptureThroughPortal(int width, int height, Pixel* picture, const PortalDeadlines& deadlines) {
  const LayoutRect whole{0, 0, width, height};
  CaptureThroughPortal(OutputPlace{width, height, whole, whole}, picture, deadlines);
}

void CaptureThroughPortal(const OutputPlace& place, Pixel* picture, const PortalDeadlines& deadlines) {
  const std::string address = SessionBusAddress();
  if (address.empty()) {
    throw WaylandError(
        "the compositor offers no wlr-screencopy, and the desktop portal cannot be asked: there is no D-Bus "
        "session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
  }
  ApplicationForTheCall application;
  PrivateBusConnection connection(address);
  QDBusConnection& bus = connection.bus();
  if (!bus.isConnected()) {
    throw WaylandError("cannot connect to the D-Bus session bus at " + Printable(address) + ": " +
                       Printable(bus.lastError().message().simplified().toStdString()));
  }

  const QString token = QStringLiteral("deskdig%1").arg(getpid());
  QString requestPath = RequestPath(bus.baseService(), token);
  PortalResponse response;
  Listen(bus, requestPath, response);

  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kScreenshot, QStringLiteral("Screenshot"));
  call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("interactive"), false}};
  const QDBusMessage reply = bus.call(call, QDBus::Block, static_cast<int>(deadlines.call.count()));
  if (reply.type() != QDBusMessage::ReplyMessage) ThrowCallError(reply, deadlines.call);
  if (reply.arguments().size() == 1) {
    // Portals older than the request paths made of the token answer elsewhere.
    const QString handle = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    if (!handle.isEmpty() && handle != requestPath && !response.answered()) {
      bus.disconnect(kService, requestPath, kRequest, QStringLiteral("Response"), &response,
                     SLOT(take(uint, QVariantMap)));
      requestPath = handle;
      Listen(bus, requestPath, response);
    }
  }

  bool portalGone = false;
  if (!response.answered()) {
    QEventLoop loop;
    QObject::connect(&response, &PortalResponse::arrived, &loop, &QEventLoop::quit);
    QDBusServiceWatcher watcher(kService, bus, QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &loop, [&] {
      portalGone = true;
      loop.quit();
    });
    QTimer::singleShot(deadlines.picture, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (!response.answered()) {
    if (portalGone) throw WaylandError("the desktop portal went away before it gave the screenshot");
    // Whatever it would still write, it need not.
    bus.call(QDBusMessage::createMethodCall(kService, requestPath, kRequest, QStringLiteral("Close")), QDBus::NoBlock);
    throw WaylandError("the desktop portal gave no screenshot within " + Seconds(deadlines.picture) +
                       " (was its permission dialog left open?)");
  }

  PortalFile file;
  const QUrl uri(response.results().value(QStringLiteral("uri")).toString());
  if (uri.isLocalFile()) file.take(uri.toLocalFile());
  if (response.code() == 1) {
    throw WaylandError("the screenshot was declined at the desktop portal: deskdig needs one picture of the screen to play");
  }
  if (response.code() != 0) {
    throw WaylandError("the desktop portal refused the screenshot (response " + std::to_string(response.code()) +
                       "): deskdig needs one picture of the screen to play");
  }
  if (!uri.isLocalFile()) {
    throw WaylandError("the desktop portal handed the screenshot over as '" + Printable(uri.toString().toStdString()) +
                       "', not as a file");
  }
  const QImage image(uri.toLocalFile());
  file.remove();
  if (image.isNull()) {
    throw WaylandError("cannot read the desktop portal's screenshot " + Printable(uri.toLocalFile().toStdString()));
  }
  const std::optional<PixelRect> part = OutputInDesktopPicture(place, image.width(), image.height());
  if (!part) {
    const bool alone = place.output == place.desktop;
    throw WaylandError("the desktop portal's screenshot is " + std::to_string(image.width()) + "x" +
                       std::to_string(image.height()) + " pixels, but the screen is " + std::to_string(place.width) +
                       "x" + std::to_string(place.height) +
                       (alone ? "" : " of a desktop of " + std::to_string(place.desktop.width) + "x" +
                                         std::to_string(place.desktop.height) + " units") +
                       ": a scaled picture is not pixel-exact, so deskdig does not play on it");
  }
  Convert(image, *part, picture);
}

}  // namespace deskdig
