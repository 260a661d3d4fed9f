#include "game/app/program.h"

#include <exception>

#include "game/app/main_form.h"
#include "forms/application.h"

namespace {

int RunApplication(TApplication& application) {
  try {
    application.Initialize();
    application.CreateForm(Form1);
    application.Run();
    return 0;
  } catch (const std::exception& error) {
    // Only a failed start gets here: an error inside a handler is shown where it
    // happens, and the game goes on.
    application.ShowException(error);
  } catch (...) {
    application.ShowException(Exception("An unknown error occurred."));
  }
  return 1;
}

}  // namespace

int RunProgram(WindowShell& shell) {
  int status = 0;
  {
    TApplication application(shell);
    status = RunApplication(application);
  }  // the main form and its window go with the application object
  // Whatever the figure, the goal and the debris left on other windows goes.
  shell.RepaintDesktop();
  return status;
}
