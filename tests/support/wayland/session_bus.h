// The configuration of a private D-Bus session bus for a test's desktop
// session: it lets the session's user in (and whoever runs the test: it may be
// root), and has no service files, so nothing starts on demand.
#pragma once

#include <string>

namespace deskdig::testing {

std::string SessionBusConfig(const std::string& socket);

}  // namespace deskdig::testing
