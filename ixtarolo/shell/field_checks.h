// The checks that turn what was typed into the engine's requests, with the message and
// the field to focus for each failure. The texts are read into the requests beforehand.
#pragma once

#include <cstdint>

#include "ixtarolo/engine/identifiers.h"

// The three date parts as read from their fields by ReadDatePart.
struct DateParts {
  uint32_t day;
  uint32_t month;
  uint32_t year;
};

// The platform's verdict on a date (SystemTimeToFileTime); ours is added to it, because
// some platforms accept dates that do not exist.
using PlatformDateCheck = bool (*)(uint16_t year, uint16_t month, uint16_t day);

// Reads a date field as Windows' GetDlgItemInt reads an unsigned number: leading blanks
// skipped, then decimal digits up to the first other character; 0 when there is no digit or
// the value passes 32 bits. Wine's GetDlgItemInt also takes tabs and signs ("-5" as
// 4294967291), so the field is read here to answer as Windows does.
uint32_t ReadDatePart(const char* text);

enum class CheckStatus { Valid, NoCompany, Refused };

struct CheckOutcome {
  CheckStatus status;
  int focusId;          // the field to focus when refused
  const char* message;  // the message box text when refused
};

inline constexpr char kNoSurnameMessage[] = "Al menos un Apellido debe ser Capturado";
inline constexpr char kNoGivenNamesMessage[] = "Al menos un Nombre debe ser Capturado";
inline constexpr char kMissingDateMessage[] = "Todos los campos de Fecha deben ser Capturados";
inline constexpr char kWrongDateMessage[] = "Fecha Incorrectamente capturada \xF3 d\xED" "a no existe";

// On success fills the birth date, sex letter and state code of the request.
CheckOutcome CheckPersonFields(PersonRequest& request, const DateParts& birth, int stateRow,
                               int sexRow, PlatformDateCheck platformAccepts);
// On success fills the incorporation date.
CheckOutcome CheckCompanyFields(CompanyRequest& request, const DateParts& incorporation,
                                PlatformDateCheck platformAccepts);
