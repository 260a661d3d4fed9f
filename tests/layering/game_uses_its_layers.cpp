// A game file may use the game, the form stand-ins and the port layer.
#include "app/main_form.h"
#include "forms/forms.h"
#include "play/goal.h"
#include "port/winapi.h"
#include "world/game_state.h"
