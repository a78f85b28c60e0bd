// Texts of the About box made at run time: the link label and the title with the version.
#pragma once

#include <cstddef>

// "[ host ]" from a web address such as "https://host/path/", cut to fit size bytes.
void MakeLinkLabel(const char* address, char* label, size_t size);

// True for an address with a scheme ("https://..."); any other is a file name beside the program.
bool IsWebAddress(const char* address);

// Appends " Version: " and the version to the title in place, within size bytes.
void AppendVersionToTitle(char* title, size_t size, const char* version);
