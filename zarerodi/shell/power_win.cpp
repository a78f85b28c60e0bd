/*
 * Feeds the countdown rules with what the system reports and carries out their verdicts with a
 * window timer and a suspend request. ArmSleepCountdown fills powerPolicy and sleepCountdown; each
 * SleepCountdownTick then takes one second off. The power-management calls go through the powerApi
 * table.
 */
#include "zarerodi/shell/power_win.h"

#include "zarerodi/shell/power_countdown.h"

const PowerApi kSystemPowerApi = {IsPwrSuspendAllowed, IsPwrHibernateAllowed,
                                  IsPwrShutdownAllowed, GetActivePwrScheme,
                                  ReadPwrScheme,        GetSystemPowerStatus,
                                  SetSuspendState};
PowerApi powerApi = kSystemPowerApi;

namespace {
POWER_POLICY powerPolicy;
uint32_t sleepCountdown = 0;
}  // namespace

DWORD ReadIdleTimeout() {
  SYSTEM_POWER_STATUS status = {};
  const bool known = powerApi.getPowerStatus(&status) != FALSE;
  return ChooseIdleTimeout({known, status.ACLineStatus},
                           {powerPolicy.user.IdleTimeoutAc, powerPolicy.user.IdleTimeoutDc});
}

void ArmSleepCountdown(HWND saver) {
  ArmingFacts facts = {};
  facts.sleepKindsAllowed = static_cast<uint32_t>(powerApi.isSuspendAllowed()) +
                            powerApi.isHibernateAllowed() + powerApi.isShutdownAllowed();
  if (facts.sleepKindsAllowed != 0) {
    UINT scheme = 0;
    facts.schemeRead =
        powerApi.getActiveScheme(&scheme) && powerApi.readScheme(scheme, &powerPolicy);
    // ReadIdleTimeout picks from powerPolicy, so it runs only after readScheme has filled it.
    if (facts.schemeRead) facts.idleTimeout = ReadIdleTimeout();
  }
  const Arming arming = ArmCountdown(facts);
  if (!arming.startTimer) return;
  // A timeout of 300 seconds arms 299, so the request falls on the 299th tick.
  sleepCountdown = arming.sleepCountdown;
  SetTimer(saver, kSleepTimerId, 1000, nullptr);
}

bool SleepCountdownTick(HWND saver) {
  if (!TickCountdown(sleepCountdown)) return false;
  // Suspend rather than hibernate, let applications object, keep wake-up events.
  if (!powerApi.setSuspendState(FALSE, FALSE, FALSE)) return false;
  // After a refused request the timer keeps running, but the countdown stays at 0 and further
  // ticks return false.
  KillTimer(saver, kSleepTimerId);
  return true;
}
