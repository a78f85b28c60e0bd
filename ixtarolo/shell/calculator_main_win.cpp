/*
 * Windows entry point, which leaves the whole run to CalculatorMain.
 */
#include "ixtarolo/shell/calculator_state_win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  CalculatorMain();
  return 0;
}
