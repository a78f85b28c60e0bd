// What the built zarerodi.scr declares to Windows, read back from the file itself: the
// manifest in its resources and the large-address flag of its image header.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "zarerodi/shell/tests/saver_process_win.h"

namespace {

std::string SaverManifest() {
  HMODULE image = LoadLibraryExA(SaverPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (image == nullptr) return {};
  std::string text;
  HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
  HGLOBAL loaded = found != nullptr ? LoadResource(image, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes != nullptr) text.assign(static_cast<const char*>(bytes), SizeofResource(image, found));
  FreeLibrary(image);
  return text;
}

struct Declaration {
  const char* name;
  const char* text;
};

// The declarations as Windows documents them: per-monitor DPI awareness v2 (with v1 and
// system awareness for older versions), and the supportedOS ids of Vista, 7, 8, 8.1, 10 and 11.
constexpr Declaration kDeclarations[] = {
    {"DpiAware", "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
                 "true/pm</dpiAware>"},
    {"DpiAwareness", "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                     "PerMonitorV2, PerMonitor</dpiAwareness>"},
    {"WindowsSettingsInAsmV3", "<application xmlns=\"urn:schemas-microsoft-com:asm.v3\">"},
    {"Compatibility", "<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">"},
    {"Vista", "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>"},
    {"Windows7", "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>"},
    {"Windows8", "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>"},
    {"Windows81", "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>"},
    {"Windows10And11", "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"},
    {"CommonControls6", "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""},
    {"AsInvoker", "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"},
};

// One test over the table: each case would otherwise cost a start of Wine of its own.
TEST(SaverImage, ManifestDeclaresAll) {
  const std::string manifest = SaverManifest();
  ASSERT_FALSE(manifest.empty());
  for (const Declaration& d : kDeclarations)
    EXPECT_NE(manifest.find(d.text), std::string::npos) << d.name << " missing from\n" << manifest;
}

// 64-bit Windows gives the 32-bit saver 4 GB of address space for the frames of a large
// virtual screen only when the image says it can use it.
TEST(SaverImage, LargeAddressAware) {
  std::ifstream file(SaverPath(), std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_GT(bytes.size(), sizeof(IMAGE_DOS_HEADER));
  IMAGE_DOS_HEADER dos;
  memcpy(&dos, bytes.data(), sizeof dos);
  ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
  ASSERT_LT(static_cast<size_t>(dos.e_lfanew) + sizeof(IMAGE_NT_HEADERS32), bytes.size());
  IMAGE_NT_HEADERS32 nt;
  memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof nt);
  ASSERT_EQ(nt.Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
  EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_NE(nt.FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE, 0);
}

}  // namespace
