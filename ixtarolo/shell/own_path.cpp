/*
 * Builds paths purely as UTF-16 text, without asking the system whether anything exists. Both
 * public functions empty the output first, work out the full length with its NUL, and copy only
 * when it fits.
 */
#include "ixtarolo/shell/own_path.h"

#include <cstring>

namespace {

constexpr size_t kMaxPath = 260;  // MAX_PATH: the plain path functions take 259 characters

size_t LengthOf(const char16_t* text) {
  size_t length = 0;
  while (text[length] != u'\0') ++length;
  return length;
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// "C:\..." and "\\server\share\...", the two forms that take the prefix. "\\?\" and "\\.\"
// paths are device or extended paths already.
bool IsDrivePath(const char16_t* path) {
  // The tests run left to right and stop at the first mismatch, so a short text is not read past
  // its NUL.
  return IsDriveLetter(path[0]) && path[1] == u':' && IsSeparator(path[2]);
}
bool IsUncPath(const char16_t* path) {
  return IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] != u'\0' && path[2] != u'?' &&
         path[2] != u'.' && !IsSeparator(path[2]);
}

}  // namespace

bool PathBesideFile(const char16_t* file, const char* name, char16_t* out, size_t size) {
  if (size == 0) return false;
  out[0] = u'\0';
  // Cuts back to just after the last separator: "C:\a\b.exe" leaves 5 characters, "C:\a\".
  size_t folderLength = LengthOf(file);
  while (folderLength > 0 && !IsSeparator(file[folderLength - 1])) --folderLength;
  const size_t nameLength = std::strlen(name);
  if (folderLength + nameLength + 1 > size) return false;
  std::memcpy(out, file, folderLength * sizeof(char16_t));
  // Runs through the NUL as well; the unsigned step keeps bytes above 127 from being
  // sign-extended.
  for (size_t i = 0; i <= nameLength; ++i)
    out[folderLength + i] = static_cast<char16_t>(static_cast<unsigned char>(name[i]));
  return true;
}

bool ExtendedLengthPath(const char16_t* path, char16_t* out, size_t size) {
  if (size == 0) return false;
  out[0] = u'\0';
  const size_t length = LengthOf(path);
  const char16_t* prefix = u"";
  const char16_t* rest = path;
  if (length >= kMaxPath && IsDrivePath(path)) {
    prefix = u"\\\\?\\";
  } else if (length >= kMaxPath && IsUncPath(path)) {
    prefix = u"\\\\?\\UNC";  // takes the place of the first of the two leading backslashes
    rest = path + 1;
  }
  const size_t prefixLength = LengthOf(prefix);
  const size_t restLength = length - static_cast<size_t>(rest - path);
  // A share path of 300 characters needs 7 for the prefix, 299 for the rest and 1 for the NUL:
  // 307.
  if (prefixLength + restLength + 1 > size) return false;
  std::memcpy(out, prefix, prefixLength * sizeof(char16_t));
  std::memcpy(out + prefixLength, rest, (restLength + 1) * sizeof(char16_t));
  return true;
}
