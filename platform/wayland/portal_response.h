// The portal's answer to one request: the Response signal of
// org.freedesktop.portal.Request, kept once it arrives.
#pragma once

#include <QObject>
#include <QVariantMap>

namespace deskdig {

class PortalResponse : public QObject {
  Q_OBJECT

 public:
  bool answered() const { return answered_; }
  uint code() const { return code_; }
  const QVariantMap& results() const { return results_; }

 public Q_SLOTS:
  void take(uint code, const QVariantMap& results);

 Q_SIGNALS:
  void arrived();

 private:
  bool answered_ = false;
  uint code_ = 2;
  QVariantMap results_;
};

}  // namespace deskdig
