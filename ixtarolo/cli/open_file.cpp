/*
 * Hands the path's bytes to fopen unchanged, in binary mode.
 */
#include "ixtarolo/cli/open_file.h"

std::FILE* OpenInputFile(const std::string& utf8Path) {
  return std::fopen(utf8Path.c_str(), "rb");
}
