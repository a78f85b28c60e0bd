// The saver's own sleep countdown: which idle timeout applies, arming, ticks, power events.
#pragma once

#include <cstdint>

// The idle timeouts (seconds) of the active power scheme's user policy.
struct IdleTimeouts {
  uint32_t mains;    // IdleTimeoutAc
  uint32_t battery;  // IdleTimeoutDc
};

// What GetSystemPowerStatus said about the power source.
struct PowerSource {
  bool known;             // the call succeeded
  uint8_t acLineStatus;   // 0 battery, 1 mains, 255 unknown
};

// Seconds of idleness before the system should sleep on the current power source.
uint32_t ChooseIdleTimeout(PowerSource source, IdleTimeouts timeouts);

// What the power functions reported when the countdown is armed.
struct ArmingFacts {
  uint32_t sleepKindsAllowed;  // sum of IsPwrSuspendAllowed, ...Hibernate..., ...Shutdown...
  bool schemeRead;             // GetActivePwrScheme and ReadPwrScheme both succeeded
  uint32_t idleTimeout;        // ChooseIdleTimeout for the stored policy
};

struct Arming {
  bool startTimer;
  uint32_t sleepCountdown;
};

Arming ArmCountdown(ArmingFacts facts);

// One timer tick: true when the sleep request is due now. The countdown never goes below 0,
// so a failed request is not repeated.
bool TickCountdown(uint32_t& sleepCountdown);

enum class PowerEventAction { GrantSuspend, EndSaver };

PowerEventAction ActionForPowerEvent(uintptr_t event);
