/*
 * Holds the texts of the About boxes and shows them in modal message boxes, so both functions
 * return after the user has closed the box. The texts are put together at compile time from
 * literals and the IXZ_ macros, which must therefore be string literals themselves. The playing
 * window has one English text; the configuration dialog chooses between English and Spanish.
 */
#include "zarerodi/shell/about_box_win.h"

#include "common/version/version.h"

namespace {

constexpr char kAboutTitle[] = "Murdaso Launcher fireworks by " IXZ_PUBLISHER;

constexpr char kPlayAbout[] =
    "Murdaso Launcher version " IXZ_VERSION_TEXT " - freeware\r\n\r\n"
    "Warning: this program drives your processor to its highest temperature. That does no harm,\r\n"
    "but overclockers should keep away from it.\r\n\r\n"
    "The source code is available on the author's web site.\r\n\r\n"
    "If you like it, please support the author with a donation: " IXZ_MAKER_SITE "\r\n\r\n"
    "Help: SPACE switches gravity and air, ENTER switches light and smoke.\r\n"
    "Click to make a burst; clicks close together give more light.\r\n"
    "Hold Ctrl and move the mouse to move the light.\r\n\r\n"
    "Made by " IXZ_PUBLISHER ", Mexico.\r\n"
    IXZ_COPYRIGHT ". All rights reserved.\r\n\r\n"
    "This is not the final version: look for updates on " IXZ_MAKER_SITE;

constexpr char kConfigAboutEnglish[] =
    IXZ_SAVER_NAME " version " IXZ_VERSION_TEXT " - freeware\r\n\r\n"
    "Warning: this program drives your processor to its highest temperature, harmlessly,\r\n"
    "but overclockers should keep away from it.\r\n\r\n"
    "The source code is available on the author's web site.\r\n\r\n"
    "Please support the author with a donation: " IXZ_MAKER_SITE "\r\n\r\n"
    "\tScreen saver version by " IXZ_PUBLISHER ": " IXZ_MAKER_SITE;

// Accented letters are Windows-1252 bytes, shown through the ANSI MessageBoxA. A hex escape runs
// on as long as hex digits follow, so "c\xF3" "digo" is split: joined, the d would become part of
// the escape.
constexpr char kConfigAboutSpanish[] =
    IXZ_SAVER_NAME " versi\xF3n " IXZ_VERSION_TEXT " - gratuito (freeware)\r\n\r\n"
    "Advertencia: este programa lleva su procesador a su m\xE1xima temperatura, sin da\xF1o,\r\n"
    "pero los overclockers deben mantenerse alejados.\r\n\r\n"
    "El c\xF3" "digo fuente est\xE1 disponible en el sitio web del autor.\r\n\r\n"
    "Por favor apoye al autor con un donativo: " IXZ_MAKER_SITE "\r\n\r\n"
    "\tVersi\xF3n protector de pantalla por\r\n\t\t" IXZ_PUBLISHER ": " IXZ_MAKER_SITE;

}  // namespace

void ShowPlayAbout(HWND owner) { MessageBoxA(owner, kPlayAbout, kAboutTitle, MB_ICONINFORMATION); }

// The caller picks the language; the title is the same for both.
void ShowConfigAbout(HWND owner, bool spanish) {
  MessageBoxA(owner, spanish ? kConfigAboutSpanish : kConfigAboutEnglish, kAboutTitle,
              MB_ICONINFORMATION);
}
