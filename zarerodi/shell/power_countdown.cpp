#include "zarerodi/shell/power_countdown.h"

namespace {
constexpr uintptr_t kQuerySuspend = 0;  // PBT_APMQUERYSUSPEND
}

uint32_t ChooseIdleTimeout(PowerSource source, IdleTimeouts timeouts) {
  // When the status cannot be read, treat the source as unknown like status 255: the battery
  // timeout, the one that protects a portable.
  if (source.known && source.acLineStatus == 1) return timeouts.mains;
  return timeouts.battery;
}

Arming ArmCountdown(ArmingFacts facts) {
  if (facts.sleepKindsAllowed == 0 || !facts.schemeRead || facts.idleTimeout == 0) return {false, 0};
  return {true, facts.idleTimeout - 1};
}

bool TickCountdown(uint32_t& sleepCountdown) {
  if (sleepCountdown == 0) return false;
  --sleepCountdown;
  return sleepCountdown == 0;
}

PowerEventAction ActionForPowerEvent(uintptr_t event) {
  // Failed-suspend notices end the saver like every other event: the user is back, or the
  // system is about to change state, and a fresh saver starts a fresh countdown.
  return event == kQuerySuspend ? PowerEventAction::GrantSuspend : PowerEventAction::EndSaver;
}
