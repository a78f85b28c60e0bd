/*
 * Allocates the block a template is written into, runs the finished template as a modal dialog and
 * frees the block. Items are added between the two calls, and a template runs once at most, since
 * its block is gone afterwards.
 */
#include "common/dialog/dialog_template_win.h"

int WidenAnsiText(const char* text, uint16_t* out, int capacity) {
  return MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, reinterpret_cast<LPWSTR>(out),
                             capacity);
}

void NewDialogTemplate(DialogTemplate& dialog, size_t blockSize, const DialogHeader& header) {
  auto* block = static_cast<uint8_t*>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, blockSize));
  // After a failed allocation the first write sets overflow, which refuses the later ones too.
  BeginDialogTemplate(dialog, block, block != nullptr ? blockSize : 0, WidenAnsiText, header);
}

INT_PTR RunModalTemplate(HINSTANCE instance, DialogTemplate& dialog, HWND owner,
                         DLGPROC procedure, LPARAM initParam) {
  if (dialog.block == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return -1;
  }
  INT_PTR result = -1;
  DWORD lastError = ERROR_INSUFFICIENT_BUFFER;
  // A template cut short would make Windows read past the block; never hand it over.
  if (DialogTemplateComplete(dialog)) {
    result = DialogBoxIndirectParamA(instance, reinterpret_cast<LPCDLGTEMPLATEA>(dialog.block),
                                     owner, procedure, initParam);
    // Read before GlobalFree, which can change the last-error value.
    lastError = GetLastError();
  }
  GlobalFree(dialog.block);
  dialog.block = nullptr;
  SetLastError(lastError);
  return result;
}
