#include "platform/wayland/portal_capture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/printable.h"
#include "platform/wayland/portal_file.h"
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

// Where the portal will answer: the request's path is made of our unique
// name on the bus and our token, so it is known (and listened to) before the
// call, and no answer can come before we listen.
QString RequestPath(const QString& uniqueName, const QString& token) {
  QString sender = uniqueName;
  if (sender.startsWith(QLatin1Char(':'))) sender.remove(0, 1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// Why the portal is the way: said only where it is not the player's choice.
std::string Because(const PortalDeadlines& deadlines) {
  return deadlines.forced ? "" : "the compositor offers no wlr-screencopy, and ";
}

[[noreturn]] void ThrowCallError(const QDBusMessage& reply, const PortalDeadlines& deadlines) {
  const QDBusError::ErrorType type = QDBusError(reply).type();
  if (type == QDBusError::ServiceUnknown) {
    throw WaylandError(Because(deadlines) +
                       "no desktop portal runs on the session bus (org.freedesktop.portal.Desktop): deskdig "
                       "cannot read the screen");
  }
  if (type == QDBusError::UnknownMethod || type == QDBusError::UnknownInterface ||
      type == QDBusError::UnknownObject) {
    throw WaylandError("the desktop portal offers no Screenshot interface: deskdig cannot read the screen");
  }
  if (type == QDBusError::NoReply || type == QDBusError::Timeout || type == QDBusError::TimedOut) {
    throw WaylandError("the desktop portal did not answer the screenshot request within " + Seconds(deadlines.call));
  }
  // The portal's own words, which may hold anything.
  throw WaylandError("the desktop portal refused the screenshot request: " +
                     Printable(reply.errorMessage().simplified().toStdString()));
}

// What the portal answered, in the terms of its Request interface: 1 is
// "cancelled" (the user said no, or the portal's back end gave up), 2 "other".
std::string Refusal(uint code) {
  const std::string answered = "the desktop portal answered the screenshot request with ";
  const std::string need = ": deskdig needs one picture of the screen to play";
  if (code == 1) return answered + "'cancelled' (response 1)" + need;
  if (code == 2) return answered + "'other' (response 2: the request ended some other way)" + need;
  return answered + "response " + std::to_string(code) + ", which is not a success" + need;
}

void TellWaiting(std::chrono::milliseconds deadline) {
  const std::string line = "deskdig: waiting for the desktop's permission to take a screenshot (up to " +
                           Seconds(deadline) + "); the desktop portal has not answered yet\n";
  // One write, so that the line is never interleaved with another.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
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
    throw WaylandError(Because(deadlines) +
                       "the desktop portal cannot be asked: there is no D-Bus session bus "
                       "(DBUS_SESSION_BUS_ADDRESS is not set)");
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

  // Every wait below runs in this loop; whatever may end a wait quits it.
  QEventLoop loop;
  bool portalGone = false;
  QDBusServiceWatcher watcher(kService, bus, QDBusServiceWatcher::WatchForUnregistration);
  QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &loop, [&] {
    portalGone = true;
    loop.quit();
  });
  QObject::connect(&response, &PortalResponse::arrived, &loop, &QEventLoop::quit);
  // From the call on, whichever step the portal is slow in: a desktop that
  // asks the user shows its dialog while the game's window is not there yet,
  // and a silent terminal would look like a hang.
  QTimer notice;
  notice.setSingleShot(true);
  notice.setTimerType(Qt::PreciseTimer);
  QObject::connect(&notice, &QTimer::timeout, [&] { TellWaiting(deadlines.picture); });
  notice.start(deadlines.notice);
  const auto runUntil = [&](const auto& done) {
    while (!done()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  };

  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kScreenshot, QStringLiteral("Screenshot"));
  call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("interactive"), false}};
  const QDBusPendingCallWatcher pending(bus.asyncCall(call, static_cast<int>(deadlines.call.count())));
  QObject::connect(&pending, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
  runUntil([&] { return pending.isFinished() || portalGone; });
  if (!pending.isFinished()) throw WaylandError("the desktop portal went away before it answered the screenshot request");
  const QDBusMessage reply = pending.reply();
  if (reply.type() != QDBusMessage::ReplyMessage) ThrowCallError(reply, deadlines);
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

  bool late = false;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
    late = true;
    loop.quit();
  });
  deadline.start(deadlines.picture);
  runUntil([&] { return response.answered() || portalGone || late; });
  notice.stop();
  if (!response.answered()) {
    if (portalGone) throw WaylandError("the desktop portal went away before it gave the screenshot");
    // Whatever it would still write, it need not.
    bus.call(QDBusMessage::createMethodCall(kService, requestPath, kRequest, QStringLiteral("Close")), QDBus::NoBlock);
    throw WaylandError("the desktop portal gave no screenshot within " + Seconds(deadlines.picture));
  }

  const QUrl uri(response.results().value(QStringLiteral("uri")).toString());
  PortalFile file(uri.isLocalFile() ? uri.toLocalFile().toStdString() : std::string());
  if (response.code() != 0) throw WaylandError(Refusal(response.code()));
  if (!uri.isLocalFile()) {
    throw WaylandError("the desktop portal handed the screenshot over as '" + Printable(uri.toString().toStdString()) +
                       "', not as a file");
  }
  const std::vector<unsigned char> bytes = file.read();
  file.remove();
  const QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
  if (image.isNull()) {
    throw WaylandError("cannot read the desktop portal's screenshot " + Printable(uri.toLocalFile().toStdString()) +
                       ": not a picture deskdig knows");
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
