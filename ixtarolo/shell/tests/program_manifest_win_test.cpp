// The manifest inside the built ixtarolo.exe: the Windows versions it declares (so that no
// compatibility shims apply) and GDI scaling, read as text and as Windows reads it, through
// an activation context made from the program's own resource.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/testing/wine_testing_win.h"

namespace {

// Checks the manifest embedded in the ixtarolo.exe next to the test program in two independent
// ways. Two tests take the raw resource text through ManifestOf and search it for exact strings,
// so spacing and attribute order in the manifest matter. The last test lets Windows parse the same
// resource into an activation context and queries that. kVersions serves both ways, holding each
// identifier once as text and once as a binary GUID.
std::string ProgramBeside() {
  std::string path = OwnProgramPath();
  // With no separator in the path, find_last_of gives npos, and npos + 1 wraps to 0, which leaves
  // the bare file name.
  return path.substr(0, path.find_last_of("\\/") + 1) + "ixtarolo.exe";
}

std::string ManifestOf(const std::string& program) {
  // Mapping as a data file runs none of the program's code and resolves no imports. An empty
  // result stands for both a failed load and a missing resource.
  HMODULE image = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (image == nullptr) return {};
  std::string text;
  HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
  if (found != nullptr) {
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
    // The bytes lie in the mapped image, so they are copied before FreeLibrary; the length comes
    // from the resource, whose text need not end in a NUL.
    text.assign(bytes, SizeofResource(image, found));
  }
  FreeLibrary(image);
  return text;
}

// id and guid must spell the same value. In memory a GUID's first three fields are little-endian,
// so 0xe2011457 is stored as 57 14 01 e2 and the text form cannot be searched for in binary data.
struct WindowsVersion {
  const char* name;
  const char* id;
  GUID guid;
};
// The supportedOS identifiers Windows defines, Vista to 11 (10 and 11 share one).
constexpr WindowsVersion kVersions[] = {
    {"Vista", "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
     {0xe2011457, 0x1546, 0x43c5, {0xa5, 0xfe, 0x00, 0x8d, 0xee, 0xe3, 0xd3, 0xf0}}},
    {"7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
     {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}}},
    {"8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
     {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}}},
    {"8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
     {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}}},
    {"10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
     {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}}},
};

TEST(ProgramManifest, DeclaresEveryWindowsFromVistaTo11) {
  const std::string manifest = ManifestOf(ProgramBeside());
  ASSERT_FALSE(manifest.empty()) << "no manifest in " << ProgramBeside();
  const size_t section = manifest.find("<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">");
  ASSERT_NE(section, std::string::npos);
  const size_t end = manifest.find("</compatibility>", section);
  ASSERT_NE(end, std::string::npos);
  for (const WindowsVersion& version : kVersions) {
    const size_t at = manifest.find(std::string("<supportedOS Id=\"") + version.id + "\"/>", section);
    EXPECT_TRUE(at != std::string::npos && at < end) << "Windows " << version.name;
  }
}

TEST(ProgramManifest, GdiScalingWithoutDpiAwareness) {
  const std::string manifest = ManifestOf(ProgramBeside());
  EXPECT_NE(manifest.find("<gdiScaling xmlns=\"http://schemas.microsoft.com/SMI/2017/WindowsSettings\">"
                          "true</gdiScaling>"),
            std::string::npos);
  EXPECT_NE(manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
                          "false</dpiAware>"),
            std::string::npos);
  EXPECT_EQ(manifest.find("dpiAwareness"), std::string::npos) << "the layout is not to move";
  // Both inside the one windowsSettings of the asm.v3 application element.
  const size_t application = manifest.find("<application xmlns=\"urn:schemas-microsoft-com:asm.v3\">");
  const size_t settings = manifest.find("<windowsSettings>", application);
  const size_t gdiScaling = manifest.find("<gdiScaling", settings);
  const size_t settingsEnd = manifest.find("</windowsSettings>", settings);
  // A search from npos finds nothing and returns npos again, so a missing outer element is caught
  // here although the later searches already ran.
  ASSERT_NE(application, std::string::npos);
  ASSERT_NE(settings, std::string::npos);
  // A missing gdiScaling also fails here, npos being the largest size_t.
  EXPECT_LT(gdiScaling, settingsEnd);
}

// The same resource as Windows' loader reads it: it must parse, and say what the text says.
TEST(ProgramManifest, ActivationContextReadsTheDeclarations) {
  const std::string program = ProgramBeside();
  ACTCTXA request{};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = program.c_str();
  request.lpResourceName = MAKEINTRESOURCEA(1);
  HANDLE context = CreateActCtxA(&request);
  ASSERT_NE(context, INVALID_HANDLE_VALUE) << "the manifest does not parse: " << GetLastError();

  char buffer[1024] = {};
  SIZE_T written = 0;
  ASSERT_TRUE(QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext,
                           buffer, sizeof buffer, &written))
      << GetLastError();
  DWORD count = 0;
  // The compatibility data begins with its element count; memcpy reads it without assuming that
  // the char buffer is aligned for a DWORD.
  std::memcpy(&count, buffer, sizeof count);
  EXPECT_EQ(count, 5u);
  // The element layout grew across Windows versions; find each identifier's bytes.
  const std::string elements(buffer, written);
  for (const WindowsVersion& version : kVersions) {
    // The length is given explicitly because a GUID may contain zero bytes, as Vista's does after
    // 0xfe.
    const std::string id(reinterpret_cast<const char*>(&version.guid), sizeof version.guid);
    EXPECT_NE(elements.find(id), std::string::npos) << "Windows " << version.name;
  }

  wchar_t value[16] = {};
  SIZE_T length = 0;
  EXPECT_TRUE(QueryActCtxSettingsW(0, context, L"http://schemas.microsoft.com/SMI/2017/WindowsSettings",
                                   L"gdiScaling", value, 16, &length))
      << GetLastError();
  EXPECT_STREQ(value, L"true");
  ReleaseActCtx(context);
}

}  // namespace
