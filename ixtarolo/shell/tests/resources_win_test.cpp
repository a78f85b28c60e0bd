// The resources linked into the program (and into this test): icon group, picture,
// version data and manifest.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/testing/wine_testing_win.h"
#include "ixtarolo/resources/resource.h"

namespace {

// A null module means the running executable, so this reads the resources linked into the test
// itself. A missing resource gives an empty string, which then fails the callers' size or search
// checks. The length comes from the resource, so zero bytes inside it are kept.
std::string ResourceBytes(LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(nullptr, name, type);
  if (found == nullptr) return {};
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  return std::string(bytes, SizeofResource(nullptr, found));
}

#pragma pack(push, 2)
// Packed to two bytes to match the stored layout: 14 bytes an entry, where default alignment would
// pad it to 16 and misread each entry after the first.
struct IconGroupEntry {
  BYTE width, height, colourCount, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

struct IconCase {
  BYTE size;
  BYTE colourCount;  // 0 for 256 colours
  WORD bitCount;
};
// 32x32 in 16 colours, 32x32 and 48x48 in 256 colours.
constexpr IconCase kIcons[] = {{32, 16, 4}, {32, 0, 8}, {48, 0, 8}};

TEST(Resources, IconGroupHasThreeImages) {
  std::string group = ResourceBytes(MAKEINTRESOURCEA(IDI_CALCULATOR), RT_GROUP_ICON);
  // A header of three WORDs, the last being the image count at offset 4, then the entries: 6 + 3 *
  // 14 = 48 bytes at least.
  ASSERT_GE(group.size(), 6u + 3 * sizeof(IconGroupEntry));
  WORD count = 0;
  std::memcpy(&count, group.data() + 4, 2);
  ASSERT_EQ(count, 3);
  for (int i = 0; i < 3; ++i) {
    IconGroupEntry entry;
    // Entries are compared by position, so the order of the images in the icon matters too.
    std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
    EXPECT_EQ(entry.width, kIcons[i].size) << i;
    EXPECT_EQ(entry.height, kIcons[i].size) << i;
    EXPECT_EQ(entry.colourCount, kIcons[i].colourCount) << i;
    EXPECT_EQ(entry.bitCount, kIcons[i].bitCount) << i;
  }
}

TEST(Resources, PictureIsAJfifJpeg) {
  std::string picture = ResourceBytes(MAKEINTRESOURCEA(IDR_ABOUT_PICTURE), "IMAGE");
  ASSERT_GT(picture.size(), 20u);
  // The start-of-image marker, then APP0. Its two length bytes fill offsets 4 and 5, so the
  // identifier starts at 6.
  EXPECT_EQ(picture.substr(0, 4), "\xFF\xD8\xFF\xE0");
  // The explicit length keeps the closing zero, which a plain literal would drop.
  EXPECT_EQ(picture.substr(6, 5), std::string("JFIF\0", 5));
}

TEST(Resources, ManifestAsksForCommonControls6) {
  // Type 24 is RT_MANIFEST, and 1 is the id Windows reads for an executable's own manifest. The
  // searches below are literal, so attribute order and spacing count.
  std::string manifest = ResourceBytes(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_NE(manifest.find("processorArchitecture=\"x86\" publicKeyToken=\"6595b64144ccf1df\""),
            std::string::npos);
  EXPECT_NE(manifest.find("<description>Calcula Homoclave del RFC y CURP.</description>"),
            std::string::npos);
}

struct StringCase {
  const char* name;
  const char* value;
};
// The version strings of the program.
constexpr StringCase kStrings[] = {
    {"FileVersion", "1,2012,04,02"},
    {"ProductVersion", "1,2012,04,02"},
    {"FileDescription", "Calcula Homoclave del RFC y CURP"},
    {"InternalName", "Ixtarolo"},
    {"ProductName", "Ixtarolo"},
    {"OriginalFilename", "ixtarolo.exe"},
};

TEST(Resources, VersionData) {
  std::string path = OwnProgramPath();
  DWORD unused = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &unused);
  ASSERT_GT(size, 0u);
  // The pointers queried below point into this buffer, so it must stay alive and unresized while
  // they are used.
  std::string data(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, &data[0]));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(&data[0], "\\", reinterpret_cast<void**>(&fixed), &length));
  // Each DWORD packs two parts, high word first: 1 and 2012 here, 4 and 2 below, matching
  // "1,2012,04,02".
  EXPECT_EQ(fixed->dwFileVersionMS, (1u << 16) | 2012u);
  EXPECT_EQ(fixed->dwFileVersionLS, (4u << 16) | 2u);
  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(&data[0], "\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  // The length is in bytes: one language and code page pair takes 4.
  ASSERT_GE(length, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 0x04E4);
  for (const StringCase& entry : kStrings) {
    char* value = nullptr;
    // The table is named by the pair checked above, in hex: 0409 and 04E4.
    std::string query = std::string("\\StringFileInfo\\040904E4\\") + entry.name;
    ASSERT_TRUE(VerQueryValueA(&data[0], query.c_str(), reinterpret_cast<void**>(&value), &length))
        << entry.name;
    EXPECT_STREQ(value, entry.value) << entry.name;
  }
}

}  // namespace
