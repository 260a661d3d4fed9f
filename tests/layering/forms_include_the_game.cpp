// Must not compile: the form stand-ins know nothing of the game built on them.
#include "game/app/main_form.h"
