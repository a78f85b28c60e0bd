// The Windows half of the dialog templates: the zero-filled block and the modal run.
#pragma once

#include <windows.h>

#include "common/dialog/dialog_template.h"

// CP_ACP with MB_PRECOMPOSED, as every text of the programs is in the ANSI code page.
int WidenAnsiText(const char* text, uint16_t* out, int capacity);

// Allocates a fixed, zero-filled block of blockSize bytes and writes the header into it.
// When the block cannot be allocated, dialog.block stays null and RunModalTemplate fails.
void NewDialogTemplate(DialogTemplate& dialog, size_t blockSize, const DialogHeader& header);

// Runs the template modally and frees its block on every path. Returns the dialog's result,
// or -1 when the template could not be built (ERROR_NOT_ENOUGH_MEMORY for a missing block,
// ERROR_INSUFFICIENT_BUFFER for one too small or with the wrong item count). The caller
// sees the last-error value that the dialog left, not that of freeing the block.
INT_PTR RunModalTemplate(HINSTANCE instance, DialogTemplate& dialog, HWND owner,
                         DLGPROC procedure, LPARAM initParam);
