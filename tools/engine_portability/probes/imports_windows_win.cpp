// A library the check must refuse: it imports a Windows function from its DLL.
#include <windows.h>

unsigned long ProbeTick() { return GetTickCount(); }
