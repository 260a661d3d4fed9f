// Must not compile: a window shell implements the forms' contract, not the other way.
#include "platform/headless/headless_screen.h"
