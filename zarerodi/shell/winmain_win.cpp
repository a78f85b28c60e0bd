/*
 * Runs SaverMain and makes its result the process exit code.
 */
#include <windows.h>

#include "zarerodi/shell/start_state_win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Ends threads still running; control never returns to the runtime's startup code.
  ExitProcess(static_cast<UINT>(SaverMain()));
}
