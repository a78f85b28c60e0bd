// The real zarerodi.scr /s on real monitors: tools/with-wine.sh --monitors gives Wine the
// layout of IXZ_MONITORS (WxH+X+Y in the X root, the first one primary) on a root painted
// IXZ_ROOT_COLOUR. Every monitor must show the animation: no dialog grey, no uncovered root.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "zarerodi/shell/tests/saver_process_win.h"

namespace {

// The layout as Windows places it: the primary monitor at 0,0.
std::vector<RECT> ExpectedMonitors() {
  // An unset variable gives an empty list, which the tests report as a wrong way of running them.
  std::vector<RECT> monitors;
  const char* layout = std::getenv("IXZ_MONITORS");
  if (layout == nullptr) return monitors;
  std::stringstream monitorList(layout);
  std::string monitor;
  while (std::getline(monitorList, monitor, ',')) {
    int width = 0, height = 0, x = 0, y = 0;
    // One entry that does not parse discards the whole list, so a partial layout is never
    // compared.
    if (std::sscanf(monitor.c_str(), "%dx%d+%d+%d", &width, &height, &x, &y) != 4) return {};
    monitors.push_back(RECT{x, y, x + width, y + height});
  }
  // A copy, not a reference: the loop moves the first element too, and the later ones still need
  // the old offset. "1280x1024+1920+0,1920x1080+0+0" gives a primary from 0,0 to 1280,1024 and a
  // second monitor from -1920,0 to 0,1080.
  const RECT primary = monitors.front();
  for (RECT& m : monitors) OffsetRect(&m, -primary.left, -primary.top);
  return monitors;
}

// The list parameter carries the address of the caller's vector; returning TRUE keeps the
// enumeration going to the next monitor.
BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM list) {
  reinterpret_cast<std::vector<RECT>*>(list)->push_back(*rect);
  return TRUE;
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// A COLORREF keeps red in its low byte, while the captured pixels are compared as 0xRRGGBB, so the
// bytes are put in that order: COLORREF 0x112233 becomes 0x332211.
uint32_t GreyRgb() {
  const COLORREF grey = GetSysColor(COLOR_3DFACE);
  return (uint32_t{GetRValue(grey)} << 16) | (uint32_t{GetGValue(grey)} << 8) | GetBValue(grey);
}

// The variable is read as hex digits; without it the root is taken to be magenta.
uint32_t RootRgb() {
  const char* colour = std::getenv("IXZ_ROOT_COLOUR");
  return colour != nullptr ? static_cast<uint32_t>(std::strtoul(colour, nullptr, 16)) : 0xFF00FF;
}

// Pixel counts of one look at a monitor. While captured is false the zeros mean that no comparison
// was made, not that the area was covered.
struct AreaLook {
  bool captured = false;
  int grey = 0;
  int root = 0;
  int changed = 0;  // since the look before
};

// Both captures must have the same size, since the index runs over the newer one and reads the
// older one too.
AreaLook Compare(const ScreenCapture& before, const ScreenCapture& now) {
  AreaLook look;
  const uint32_t grey = GreyRgb(), root = RootRgb();
  for (size_t i = 0; i < now.pixels.size(); ++i) {
    look.grey += now.pixels[i] == grey;
    look.root += now.pixels[i] == root;
    look.changed += now.pixels[i] != before.pixels[i];
  }
  return look;
}

// Waits until the monitor's area is covered (no grey, no root colour) and its picture moves.
// The saver's bursts come with its frames, not with the clock: on a loaded machine a monitor
// may stay dark for many seconds, so the deadline is generous; a moving picture ends the wait.
bool WaitForAnimation(const RECT& m, AreaLook* last) {
  const int width = m.right - m.left, height = m.bottom - m.top;
  // The frames move everywhere while the light of the first bursts fades over the screen.
  const int enoughChanges = width * height / 1000;
  ScreenCapture before;
  if (!CaptureScreenArea(m.left, m.top, width, height, &before)) return false;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 60000) {
    PumpMessagesFor(300);
    ScreenCapture now;
    if (!CaptureScreenArea(m.left, m.top, width, height, &now)) return false;
    *last = Compare(before, now);
    last->captured = true;
    if (last->grey == 0 && last->root == 0 && last->changed > enoughChanges) return true;
    before = now;
  }
  return false;
}

// Checks the ground the other test stands on: if the system sees a different layout, its result
// would say little about the saver.
TEST(Monitors, WineSeesTheLayout) {
  const std::vector<RECT> expected = ExpectedMonitors();
  ASSERT_FALSE(expected.empty()) << "run under tools/with-wine.sh --monitors";
  std::vector<RECT> seen;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&seen));
  ASSERT_EQ(seen.size(), expected.size());
  for (const RECT& e : expected) {
    bool found = false;
    // Matched in any order, because the enumeration need not follow the order of IXZ_MONITORS.
    for (const RECT& s : seen) found = found || EqualRect(&s, &e);
    EXPECT_TRUE(found) << "no monitor at " << Describe(e);
  }
}

TEST(Monitors, SaverAnimatesEveryMonitor) {
  const std::vector<RECT> monitors = ExpectedMonitors();
  ASSERT_FALSE(monitors.empty()) << "run under tools/with-wine.sh --monitors";
  // Ten strong shells: the bursts and their light reach every monitor soon.
  const DWORD shells = 10, power = 10;
  // Stored before the saver starts, so the values are in place when its process begins.
  WriteSettingValue("Shells", REG_DWORD, &shells, 4);
  WriteSettingValue("Power", REG_DWORD, &power, 4);
  PlacePointer(100, 100);
  RunningProcess saver{};
  ASSERT_TRUE(StartSaver(" /s", &saver));
  HWND window = WaitForSaverWindow(saver, nullptr, 15000);
  ASSERT_NE(window, nullptr);
  RECT rect;
  GetWindowRect(window, &rect);
  // The origin can be negative, when a monitor lies left of or above the primary one, so right and
  // bottom are origin plus size.
  const RECT virtualScreen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                              GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                              GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  EXPECT_TRUE(EqualRect(&rect, &virtualScreen)) << Describe(rect) << " for " << Describe(virtualScreen);
  for (const RECT& m : monitors) {
    AreaLook look;
    // An expectation, not an assertion, so that one dark monitor does not keep the others from
    // being looked at and reported.
    EXPECT_TRUE(WaitForAnimation(m, &look))
        << "monitor " << Describe(m) << ": " << (look.captured ? "" : "not captured, ") << look.grey
        << " grey, " << look.root << " root-coloured, " << look.changed << " changed pixels; saver "
        << (WaitForSingleObject(saver.process, 0) == WAIT_TIMEOUT ? "running" : "ended");
  }
  // Names the screenshot after the layout, so runs with different names keep separate pictures:
  // "wide" gives zarerodi_monitors_wide.
  const char* name = std::getenv("ZARERODI_LAYOUT_NAME");
  ScreenCapture whole;
  ASSERT_TRUE(CaptureScreenArea(virtualScreen.left, virtualScreen.top,
                                virtualScreen.right - virtualScreen.left,
                                virtualScreen.bottom - virtualScreen.top, &whole));
  const std::string shot = std::string("zarerodi_monitors_") + (name != nullptr ? name : "layout");
  EXPECT_TRUE(WriteBmpFile(whole, ScreenshotPath(shot.c_str())));
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(EndOfProcess(saver, 15000), 0);
}

// Pixels of the monitor that show something: a spark, its smoke or the light of a burst.
int LitPixels(const ScreenCapture& capture) {
  int lit = 0;
  // Every fourth pixel of every fourth row: enough to see a burst, quick on a 4K monitor.
  for (int y = 0; y < capture.height; y += 4) {
    for (int x = 0; x < capture.width; x += 4) {
      const uint32_t p = capture.pixels[static_cast<size_t>(y) * capture.width + x];
      const uint32_t brightest = std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF});
      lit += brightest >= 48;
    }
  }
  return lit;
}

// With the default settings every monitor shows fireworks all the time, as a single monitor
// does: after the first two seconds, no four seconds pass without a burst on each of them.
TEST(Monitors, EveryMonitorKeepsShowingFireworks) {
  const std::vector<RECT> monitors = ExpectedMonitors();
  ASSERT_FALSE(monitors.empty()) << "run under tools/with-wine.sh --monitors";
  DeleteSettingsKey();
  PlacePointer(100, 100);
  RunningProcess saver{};
  ASSERT_TRUE(StartSaver(" /s", &saver));
  HWND window = WaitForSaverWindow(saver, nullptr, 15000);
  ASSERT_NE(window, nullptr);
  constexpr DWORD kRunMs = 24000, kSettleMs = 2000, kWindowMs = 4000;
  // Per monitor, the samples: when (ms after the window came), and how many sampled pixels
  // were lit. Sparks strewn over a whole monitor light a few dozen of them; a monitor without
  // fireworks is black.
  struct Look {
    DWORD at;
    int lit;
    bool Fireworks() const { return lit >= 16; }
  };
  std::vector<std::vector<Look>> looks(monitors.size());
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kRunMs) {
    for (size_t i = 0; i < monitors.size(); ++i) {
      const RECT& m = monitors[i];
      ScreenCapture capture;
      if (!CaptureScreenArea(m.left, m.top, m.right - m.left, m.bottom - m.top, &capture)) continue;
      looks[i].push_back(Look{GetTickCount() - start, LitPixels(capture)});
    }
    PumpMessagesFor(100);
  }
  ASSERT_EQ(WaitForSingleObject(saver.process, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the saver ended";
  const char* name = std::getenv("ZARERODI_LAYOUT_NAME");
  const std::string shot = std::string("zarerodi_monitors_") + (name != nullptr ? name : "layout") +
                           "_defaults";
  ScreenCapture whole;
  if (CaptureScreenArea(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                        GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
                        &whole)) {
    EXPECT_TRUE(WriteBmpFile(whole, ScreenshotPath(shot.c_str())));
  }
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(EndOfProcess(saver, 15000), 0);
  for (size_t i = 0; i < monitors.size(); ++i) {
    std::string counts;
    for (const Look& look : looks[i]) counts += " " + std::to_string(look.lit);
    SCOPED_TRACE("monitor " + Describe(monitors[i]) + ", " + std::to_string(looks[i].size()) +
                 " samples; lit:" + counts);
    // A loaded machine may take a sample of three 4K monitors only every few seconds; a few
    // of them still show a monitor that stays dark.
    EXPECT_GE(looks[i].size(), 3u);
    // A dark stretch, from 2 s on and up to 24 s, runs from the last sample with fireworks
    // before a dark sample to the first one with fireworks after it: each is shorter than
    // 4 s. Samples that all show fireworks are no dark stretch, however far apart the machine
    // took them.
    DWORD lastShown = kSettleMs;
    bool darkSeen = false;
    for (const Look& look : looks[i]) {
      if (look.at < kSettleMs) continue;
      if (!look.Fireworks()) {
        darkSeen = true;
        continue;
      }
      if (darkSeen) {
        EXPECT_LE(look.at - lastShown, kWindowMs) << "dark from " << lastShown << " ms to " << look.at << " ms";
      }
      lastShown = look.at;
      darkSeen = false;
    }
    if (darkSeen) {
      EXPECT_GE(lastShown + kWindowMs, kRunMs) << "dark from " << lastShown << " ms to the end";
    }
  }
}

}  // namespace
