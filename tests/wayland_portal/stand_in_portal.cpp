// Stands in on the session bus for the desktop portal, or for the user at
// the portal's permission dialog:
//   stand_in_portal screenshot CODE [PICTURE]  owns the portal's name and
//       answers every Screenshot request with CODE, and PICTURE as the file
//   stand_in_portal silent  owns the portal's name, takes every Screenshot
//       request and never answers it, as a portal whose dialog nobody answers
//   stand_in_portal fail MESSAGE  owns the portal's name and fails every
//       Screenshot call with a D-Bus error that says MESSAGE
//   stand_in_portal access CODE  answers the portal's AccessDialog with CODE
//       (0: the user allows), as the back end the test's .portal file names
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QUrl>
#include <QVariantMap>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

class Screenshot final : public QDBusVirtualObject {
 public:
  Screenshot(uint code, QString picture) : code_(code), picture_(std::move(picture)) {}
  explicit Screenshot(QString failure) : failure_(std::move(failure)) {}
  static std::unique_ptr<Screenshot> Silent() {
    auto silent = std::make_unique<Screenshot>(0, QString());
    silent->silent_ = true;
    return silent;
  }

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != QStringLiteral("org.freedesktop.portal.Screenshot") ||
        message.member() != QStringLiteral("Screenshot") || message.arguments().size() != 2) {
      return false;
    }
    if (!failure_.isEmpty()) {
      connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"), failure_));
      return true;
    }
    // The request's path as the portal makes it: the caller's name and token.
    const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().at(1));
    QString sender = message.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString request =
        kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + options.value(QStringLiteral("handle_token")).toString();
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    if (silent_) return true;

    QVariantMap results;
    if (!picture_.isEmpty()) results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(picture_).toString());
    QDBusMessage response =
        QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    response << code_ << results;
    connection.send(response);
    return true;
  }

 private:
  uint code_ = 2;
  QString picture_;
  QString failure_;  // when not empty, the call fails with it
  bool silent_ = false;
};

class AccessDialog final : public QDBusVirtualObject {
 public:
  explicit AccessDialog(uint code) : code_(code) {}

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != QStringLiteral("org.freedesktop.impl.portal.Access") ||
        message.member() != QStringLiteral("AccessDialog")) {
      return false;
    }
    connection.send(message.createReply(QVariantList{code_, QVariantMap{}}));
    return true;
  }

 private:
  uint code_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QString role = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const bool silent = role == QStringLiteral("silent");
  if (!silent && (argc < 3 || (role != QStringLiteral("screenshot") && role != QStringLiteral("fail") &&
                               role != QStringLiteral("access")))) {
    std::fprintf(stderr, "usage: stand_in_portal screenshot CODE [PICTURE] | silent | fail MESSAGE | access CODE\n");
    return 2;
  }
  const uint code = silent ? 0 : QString::fromLocal8Bit(argv[2]).toUInt();
  std::unique_ptr<QDBusVirtualObject> object;
  if (silent) {
    object = Screenshot::Silent();
  } else if (role == QStringLiteral("screenshot")) {
    object = std::make_unique<Screenshot>(code, argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
  } else if (role == QStringLiteral("fail")) {
    object = std::make_unique<Screenshot>(QString::fromUtf8(argv[2]));
  } else {
    object = std::make_unique<AccessDialog>(code);
  }
  const QString name = role == QStringLiteral("access") ? QStringLiteral("org.freedesktop.impl.portal.desktop.deskdig_tests")
                                                        : QStringLiteral("org.freedesktop.portal.Desktop");
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerVirtualObject(kPath, object.get()) || !bus.registerService(name)) {
    std::fprintf(stderr, "stand_in_portal: cannot take the portal's place on the session bus\n");
    return 1;
  }
  return QCoreApplication::exec();
}
