// A game file may use the game, the form stand-ins and the port layer.
#include "game/app/main_form.h"
#include "forms/forms.h"
#include "game/play/goal.h"
#include "port/winapi.h"
#include "game/world/game_state.h"
