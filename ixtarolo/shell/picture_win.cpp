#include <olectl.h>

#include "ixtarolo/shell/picture_win.h"

#include "ixtarolo/shell/dialog_layouts.h"

namespace {

constexpr int kHimetricPerInch = 2540;

}  // namespace

HBITMAP PictureFromResource(int id) {
  HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(id), "IMAGE");
  HGLOBAL loaded = resource != nullptr ? LoadResource(nullptr, resource) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  DWORD size = resource != nullptr ? SizeofResource(nullptr, resource) : 0;
  if (bytes == nullptr || size == 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return PictureFromMemory(bytes, size);
}

HBITMAP PictureFromMemory(const void* bytes, DWORD size) {
  HRESULT initialised = CoInitialize(nullptr);
  HBITMAP bitmap = nullptr;
  // The block must be movable, as CreateStreamOnHGlobal requires; the bytes are copied because the
  // stream needs a global block of its own.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  void* copy = block != nullptr ? GlobalLock(block) : nullptr;
  if (copy != nullptr) {
    CopyMemory(copy, bytes, size);
    GlobalUnlock(block);
    // The stream owns the block from here on and frees it when it is released.
    IStream* stream = nullptr;
    if (SUCCEEDED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
      IPicture* picture = nullptr;
      if (SUCCEEDED(OleLoadPicture(stream, 0, TRUE, IID_IPicture,
                                   reinterpret_cast<void**>(&picture)))) {
        bitmap = BitmapFromPicture(picture);
        picture->Release();
      } else {
        SetLastError(ERROR_INVALID_DATA);
      }
      stream->Release();
    } else {
      GlobalFree(block);
    }
  } else if (block != nullptr) {
    GlobalFree(block);
  }
  // Only a successful CoInitialize is balanced, which includes S_FALSE for a thread already
  // initialised. After a failure such as a different threading mode, there is nothing to undo.
  if (SUCCEEDED(initialised)) CoUninitialize();
  return bitmap;
}

HBITMAP BitmapFromPicture(IPicture* picture) {
  if (picture == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  if (memory == nullptr) {
    ReleaseDC(nullptr, screen);
    return nullptr;
  }
  OLE_XSIZE_HIMETRIC himetricWidth = 0;
  OLE_YSIZE_HIMETRIC himetricHeight = 0;
  picture->get_Width(&himetricWidth);
  picture->get_Height(&himetricHeight);
  // A HIMETRIC unit is a hundredth of a millimetre, so a width of 5292 at 96 dots per inch gives
  // 5292 * 96 / 2540, rounded to 200 pixels.
  int width = MulDiv(himetricWidth, GetDeviceCaps(screen, LOGPIXELSX), kHimetricPerInch);
  int height = MulDiv(himetricHeight, GetDeviceCaps(screen, LOGPIXELSY), kHimetricPerInch);
  // Compatible with the screen, not with the memory DC: a new memory DC holds a monochrome bitmap
  // and would yield a monochrome one.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = bitmap != nullptr ? SelectObject(memory, bitmap) : nullptr;
  if (previous == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    DeleteDC(memory);
    return nullptr;
  }
  // HIMETRIC grows upwards: start at the bottom edge with a negative height.
  HRESULT rendered = picture->Render(memory, 0, 0, width, height, 0, himetricHeight,
                                     himetricWidth, -himetricHeight, nullptr);
  // The bitmap must be out of the DC before it is deleted or handed to the caller.
  SelectObject(memory, previous);
  DeleteDC(memory);
  if (FAILED(rendered)) {
    DeleteObject(bitmap);
    SetLastError(static_cast<DWORD>(rendered));
    return nullptr;
  }
  return bitmap;
}

void PaintPicture(HWND window, HBITMAP bitmap, int x, int y, int width, int height) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  BITMAP size{};
  if (bitmap != nullptr && GetObjectA(bitmap, sizeof size, &size) != 0) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // The place, the area and the picture's frame are those of 96 DPI. The box grows with the
    // DPI, and the frame with it, so the picture keeps its place in the box: the same top, the
    // same centre, and as large as the DPI says but never over the link below it. A bitmap that
    // did not grow (Wine sizes it by the screen DPI twice over) is stretched to fill the frame.
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    const int top = MulDiv(y, dpiY, 96);
    int frameHeight = MulDiv(kPictureFrameHeight, dpiY, 96);
    HWND link = GetDlgItem(window, kLinkId);
    RECT below{};
    if (link != nullptr && GetWindowRect(link, &below)) {
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&below), 2);
      if (below.top - top < frameHeight) frameHeight = below.top - top;
    }
    if (frameHeight < kPictureFrameHeight) frameHeight = kPictureFrameHeight;
    int frameWidth = MulDiv(kPictureFrameWidth, frameHeight, kPictureFrameHeight);
    if (frameWidth < size.bmWidth || frameHeight < size.bmHeight) {
      frameWidth = size.bmWidth;
      frameHeight = size.bmHeight;
    }
    const int left = MulDiv(x + kPictureFrameWidth / 2, dpiX, 96) - frameWidth / 2;
    // Only the bitmap's own pixels: the area asked for may be larger than the picture.
    const int shownWidth = frameWidth < MulDiv(width, dpiX, 96) ? frameWidth : MulDiv(width, dpiX, 96);
    const int shownHeight =
        frameHeight < MulDiv(height, dpiY, 96) ? frameHeight : MulDiv(height, dpiY, 96);
    if (frameWidth == size.bmWidth && frameHeight == size.bmHeight) {
      BitBlt(dc, left, top, shownWidth, shownHeight, memory, 0, 0, SRCCOPY);
    } else {
      SetStretchBltMode(dc, HALFTONE);
      SetBrushOrgEx(dc, 0, 0, nullptr);
      StretchBlt(dc, left, top, shownWidth, shownHeight, memory, 0, 0,
                 MulDiv(shownWidth, size.bmWidth, frameWidth),
                 MulDiv(shownHeight, size.bmHeight, frameHeight), SRCCOPY);
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
  }
  EndPaint(window, &paint);
}
