#include "platform/wayland/portal_response.h"

namespace deskdig {

void PortalResponse::take(uint code, const QVariantMap& results) {
  // A request answers once; a second signal on the same path is not ours.
  if (answered_) return;
  answered_ = true;
  code_ = code;
  results_ = results;
  Q_EMIT arrived();
}

}  // namespace deskdig
