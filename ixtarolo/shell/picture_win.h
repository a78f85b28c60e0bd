// Pictures from the resources, and painting them.
#pragma once

#include <windows.h>

HBITMAP PictureFromResource(int id);
HBITMAP PictureFromMemory(const void* bytes, DWORD size);
HBITMAP BitmapFromPicture(struct IPicture* picture);
void PaintPicture(HWND window, HBITMAP bitmap, int x, int y, int width, int height);
