// A library the check must refuse: it names a Windows function without the import marker.
extern "C" __stdcall unsigned long GetTickCount();

unsigned long ProbeTick() { return GetTickCount(); }
