/*
 * Runs CalculatorMain and, once it returns, ends with exit code 0.
 */
#include "ixtarolo/shell/main_dialog_win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  CalculatorMain();
  return 0;
}
