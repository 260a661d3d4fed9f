// Must not compile: the game reaches the screen only through the port layer.
#include "platform/headless/headless_screen.h"
