// Must not compile: the port layer is the bottom one.
#include "forms/forms.h"
