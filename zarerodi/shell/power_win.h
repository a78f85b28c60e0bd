// The saver's sleep countdown over the power-management functions.
#pragma once

#include <windows.h>

#include <powrprof.h>

// The system calls the countdown makes. Tests replace the table, because Wine's power
// management is not real; the program always uses the real functions.
struct PowerApi {
  BOOLEAN (WINAPI* isSuspendAllowed)();
  BOOLEAN (WINAPI* isHibernateAllowed)();
  BOOLEAN (WINAPI* isShutdownAllowed)();
  BOOLEAN (WINAPI* getActiveScheme)(PUINT scheme);
  BOOLEAN (WINAPI* readScheme)(UINT scheme, PPOWER_POLICY policy);
  BOOL (WINAPI* getPowerStatus)(LPSYSTEM_POWER_STATUS status);
  BOOLEAN (WINAPI* setSuspendState)(BOOLEAN hibernate, BOOLEAN force, BOOLEAN disableWakeEvents);
};

extern PowerApi powerApi;
extern const PowerApi kSystemPowerApi;

constexpr UINT_PTR kSleepTimerId = 1124;

// Seconds of idleness before the system sleeps on the current power source.
DWORD ReadIdleTimeout();
// Starts the countdown and its timer on the saver window when the system may sleep.
void ArmSleepCountdown(HWND saver);
// A timer tick; makes the sleep request when the countdown runs out. True when the system
// took it: the saver then pauses its animation until it ends.
bool SleepCountdownTick(HWND saver);
