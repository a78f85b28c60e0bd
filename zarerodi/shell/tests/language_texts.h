// The texts the screen saver shows in each language, as the tests expect them.
#pragma once

#include <cstdint>

// Constant texts in English and Spanish, without any logic: a table that ties numeric ids to the
// wording in both languages, and titles and text for the configuration window and the start
// question. A test picks the language and compares what a window shows with the entry here. The
// Spanish strings hold single-byte characters, so they match text read through the ANSI window
// calls, not UTF-8.
struct ConfigText {
  int id;
  // An ampersand marks the letter after it as the access key, which differs by language: "&Gravity
  // And Atmosphere." gives G, the Spanish text gives e.
  const char* english;
  const char* spanish;
};

// Windows-1252 bytes for the Spanish letters.
constexpr ConfigText ConfigTextTable[] = {
    {1001, "Efects", "Efectos"},
    {1002, "&Light And Smoke (Blur MMX).", "&Luz y Humo (Blur MMX)."},
    {1003, "&Gravity And Atmosphere.", "Grav&edad y Atm\xF3sfera."},
    {1004, "C&olor Shifting Chemical (Far View).", "C&olores Qu\xEDmicos (Vista Distante)."},
    {1005, "&Interval", "&Intervalo"},
    {1006, "&Delayed.", "&Retardado."},
    {1007, "&Violent.", "&Violento."},
    {1008, "Max. Life:", "Vi&da M\xE1&x.:"},
    {1011, "Fire", "Fuego"},
    {1012, "Shells:", "Ca&bezas:"},
    {1015, "Sparks:", "C&hispas:"},
    {1018, "Max. Power:", "Poder M\xE1&x.:"},
    {1021, "&About...", "&Acerca..."},
    {1022, "&Save", "&Guardar"},
    {1023, "&Close", "&Cerrar"},
};

constexpr char kConfigTitleEnglish[] = "Configure Solavintra Vuzivivi";
constexpr char kConfigTitleSpanish[] = "Configurar Solavintra Vuzivivi";

constexpr char kQuestionTitleEnglish[] = "Ziruzuve Screensaver: Please confirm!";
constexpr char kQuestionTextEnglish[] =
    "This is a menu dialog box: What Do you want to do?\n\nClick YES to open the Configuration "
    "Window.\n\nClick NO to open the Playing Window\n\nClick CANCEL to Preview Screensaver";
constexpr char kQuestionTitleSpanish[] = "Ziruzuve Screensaver: Por favor confirme!";
// The literal is split after \xFA because a hex escape takes in every hex digit that follows: the
// d of "dica" would become part of the character code.
constexpr char kQuestionTextSpanish[] =
    "Esto es un men\xFA de opciones: \xBFQu\xE9 desea hacer?\n\nHaga clic en \"SI\" Para abrir la "
    "ventana de configuraci\xF3n.\n\nHaga clic en \"NO\" para abrir la ventana l\xFA" "dica.\n\n"
    "haciendo clic en \"CANCELAR\" se abrir\xE1 el protector de pantalla.";
