#include "zarerodi/engine/shell_physics.h"

#include <cmath>

#include "zarerodi/engine/pass_kernels.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

// The mixing factor of the draw. 1 leaves the minimal-standard step to spread the draws,
// so a fixed tick gives a repeatable sequence.
constexpr uint32_t kRandomMixing = 1;

// Keeps a setting of 0 or less from becoming a zero divisor in the life calculation.
int32_t AtLeastOne(int32_t value) { return value < 1 ? 1 : value; }

int32_t IndexOfShell(const Shell* shell) {
  const ZarerodisState& s = zarerodisState;
  const auto offset = reinterpret_cast<const uint8_t*>(shell) -
                      reinterpret_cast<const uint8_t*>(s.shells);
  return static_cast<int32_t>(static_cast<size_t>(offset) / ShellRecordBytes(s.sparksAllocated));
}

// A random point of the monitor, as far as the frame holds it (a frame cut by the area bound
// may leave part of a monitor out); false when the frame holds none of it. The life is cut by
// the number of monitors: each monitor then sees as many bursts a second as a lone monitor
// sees of all the shells, rather than a share of them.
bool LaunchOverMonitor(Shell* shell, const MonitorArea& m, int32_t monitors, int32_t frameWidth,
                       int32_t frameHeight) {
  const int32_t left = m.left + kHiddenColumns;
  const int32_t right = m.left + m.width + kHiddenColumns < frameWidth
                            ? m.left + m.width + kHiddenColumns
                            : frameWidth;
  const int32_t bottom = m.top + m.height < frameHeight ? m.top + m.height : frameHeight;
  if (left < kHiddenColumns || m.top < 0 || right <= left || bottom <= m.top) return false;
  const int32_t y = m.top + static_cast<int32_t>(RandomBelow(static_cast<uint32_t>(bottom - m.top)));
  const int32_t x = left + static_cast<int32_t>(RandomBelow(static_cast<uint32_t>(right - left)));
  LaunchShell(shell, x, y);
  shell->life = AtLeastOne(shell->life / monitors);
  return true;
}

}  // namespace

uint32_t RandomBelow(uint32_t bound) {
  ZarerodisState& s = zarerodisState;
  const uint32_t v = (ReadTick() + s.randomState.load(kRelaxed)) * kRandomMixing;
  const uint32_t q = v / 127773u;
  const uint32_t r = v % 127773u;
  // Schrage's step without bringing a negative result back into range.
  const uint32_t next = 16807u * r - 2836u * q;
  s.randomState.store(next, kRelaxed);
  // The state has already moved on here, so a bound of 0 still uses up one draw.
  return bound == 0 ? 0 : next % bound;
}

void SeedRandom(uint32_t seed) { zarerodisState.randomState.store(seed, kRelaxed); }

void MixIntoRandom(uint32_t value) { zarerodisState.randomState.fetch_add(value, kRelaxed); }

void LaunchShell(Shell* shell, int32_t x, int32_t y) {
  ZarerodisState& s = zarerodisState;
  s.lightX.store(x, kRelaxed);
  s.lightY.store(y, kRelaxed);
  s.lightIntensity.store(
      static_cast<int32_t>(static_cast<uint32_t>(s.lightIntensity.load(kRelaxed)) + 3200u),
      kRelaxed);

  // Read once: the window thread may change the life setting at any time.
  const uint32_t maxLife = static_cast<uint32_t>(AtLeastOne(s.maxLife.load(kRelaxed)));
  const uint32_t r = RandomBelow(20);
  // Keeps a remainder of the old life and adds 1 to 20 whole lives. With maxLife 500, an old life
  // of -1 counts as 4294967295 and leaves 295; r = 3 then gives 295 + 4 * 500 = 2295.
  shell->life = static_cast<int32_t>(static_cast<uint32_t>(shell->life) % maxLife +
                                     (r + 1) * maxLife);
  // The draw gives 10 to 39, so drag lies between 0.9961 and 0.9990.
  shell->drag = 1.0f - static_cast<float>(RandomBelow(30) + 10) / 10000.0f;

  const int32_t power = static_cast<int32_t>(
      RandomBelow(static_cast<uint32_t>(AtLeastOne(s.maxPower.load(kRelaxed)))) + 1);
  const float p = static_cast<float>(power);
  const float pSquared = static_cast<float>(power * power);
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  Spark* sparks = ShellSparks(shell);
  for (int32_t i = s.sparksAllocated - 1; i >= 0; --i) {
    Spark& spark = sparks[i];
    const int32_t a = static_cast<int32_t>(RandomBelow(2000));
    spark.vx = (static_cast<float>(a - 1000) / 1000.0f) * p;
    const int32_t b = static_cast<int32_t>(RandomBelow(2000));
    // The root is what vx leaves of the speed limit p, so no spark starts faster than p. With p =
    // 5 and a = 1600, vx is about 3 and vy stays within about 4 either way.
    spark.vy = std::sqrt(pSquared - spark.vx * spark.vx) *
               (static_cast<float>(b - 1000) / 1000.0f);
    spark.x = fx;
    spark.y = fy;
  }
}

int32_t MoveSparks(Shell* shell, int32_t sparkCount) {
  ActiveKernels().moveSparks(ShellSparks(shell), sparkCount);
  return --shell->life;
}

int32_t MoveSparksInAir(Shell* shell, int32_t sparkCount) {
  ActiveKernels().moveSparksInAir(ShellSparks(shell), sparkCount, shell->drag,
                                  zarerodisState.gravity);
  return --shell->life;
}

void RelaunchShell(Shell* shell, int32_t frameWidth, int32_t frameHeight) {
  const ZarerodisState& s = zarerodisState;
  if (s.monitorCount >= 2 &&
      LaunchOverMonitor(shell, s.monitors[IndexOfShell(shell) % s.monitorCount], s.monitorCount,
                        frameWidth, frameHeight)) {
    return;
  }
  const int32_t y = static_cast<int32_t>(RandomBelow(static_cast<uint32_t>(frameHeight)));
  const int32_t x = static_cast<int32_t>(RandomBelow(2u * static_cast<uint32_t>(frameWidth))) -
                    (frameWidth >> 1);
  LaunchShell(shell, x, y);
}

void SetMonitorLayout(const MonitorArea* monitors, int32_t count) {
  ZarerodisState& s = zarerodisState;
  s.monitorCount = 0;
  for (int32_t i = 0; i < count && s.monitorCount < kMaxMonitors; ++i) {
    if (monitors[i].width > 0 && monitors[i].height > 0) s.monitors[s.monitorCount++] = monitors[i];
  }
}

void LaunchAtPoint(int32_t x, int32_t y) {
  ZarerodisState& s = zarerodisState;
  if (s.shellsAllocated < 1) return;
  int32_t index = s.clickShell.load(kRelaxed) - 1;
  // Clicks walk down the array and wrap to the last shell. This also catches an index left over
  // from a larger shell count.
  if (index < 0 || index >= s.shellsAllocated) index = s.shellsAllocated - 1;
  s.clickShell.store(index, kRelaxed);
  LaunchShell(ShellAt(index), x, y);
}

void ToggleAir() {
  zarerodisState.airOn.store(zarerodisState.airOn.load(kRelaxed) == 0 ? 1 : 0, kRelaxed);
}
