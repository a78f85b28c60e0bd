#pragma once

// The identifier engine's entry points: the request records the calculator fills, the two
// lists it offers, and the three keys. Texts are Windows-1252 bytes in 260-byte fields.
#include <cstdint>

#include "ixtarolo/engine/calendar.h"

constexpr int kFieldSize = 260;  // a 260-byte field: at most 259 characters + NUL

struct PersonRequest {
  char paternalSurname[kFieldSize];
  char maternalSurname[kFieldSize];
  char givenNames[kFieldSize];
  uint16_t birthYear;
  uint16_t birthMonth;
  uint16_t birthDay;
  char sexLetter[kFieldSize];
  char stateCode[kFieldSize];
};

struct CompanyRequest {
  char companyName[kFieldSize];
  uint16_t incorporationYear;
  uint16_t incorporationMonth;
  uint16_t incorporationDay;
};

struct PersonTrace;   // person_keys.h
struct CompanyTrace;  // company.h

// Each writes a finished key and its NUL into a kFieldSize buffer; none can fail.
void ComputePersonRfc(const PersonRequest& request, char* rfc);  // 13 characters
void ComputeCurp(const PersonRequest& request, char* curp);      // 18 characters
// "-" + 12 characters; a trace, when given, records how each character was obtained.
void ComputeCompanyRfc(const CompanyRequest& request, char* rfc, CompanyTrace* trace = nullptr);

// Both keys of a person, the same as the two calls above give, from one preparation.
void ComputePersonKeys(const PersonRequest& request, char* rfc, char* curp,
                       PersonTrace* trace = nullptr);

constexpr int kRfcLength = 13;
constexpr int kCurpLength = 18;

// The names are padded to 19 characters because the dialog lists them as they are stored.
struct StateRow {
  const char* displayName;
  const char* code;
};

struct SexRow {
  const char* displayName;
  const char* letter;
};

inline constexpr int kStateCount = 33;
inline constexpr StateRow StateTable[kStateCount] = {
    {"Aguascalientes     ", "AS"},
    {"Baja California    ", "BC"},
    {"Baja California Sur", "BS"},
    {"Campeche           ", "CC"},
    {"Chiapas            ", "CS"},
    {"Chihuahua          ", "CH"},
    {"Coahuila           ", "CL"},
    {"Colima             ", "CM"},
    {"Distrito Federal   ", "DF"},
    {"Durango            ", "DG"},
    {"Guanajuato         ", "GT"},
    {"Guerrero           ", "GR"},
    {"Hidalgo            ", "HG"},
    {"Jalisco            ", "JC"},
    {"Mexico             ", "MC"},
    {"Michoacan          ", "MN"},
    {"Morelos            ", "MS"},
    {"Nacido Extranjero  ", "NE"},
    {"Nayarit            ", "NT"},
    {"Nuevo Leon         ", "NL"},
    {"Oaxaca             ", "OC"},
    {"Puebla             ", "PL"},
    {"Queretaro          ", "QT"},
    {"Quintana Roo       ", "QR"},
    {"San Luis Potosi    ", "SP"},
    {"Sinaloa            ", "SL"},
    {"Sonora             ", "SR"},
    {"Tabasco            ", "TC"},
    {"Tamaulipas         ", "TS"},
    {"Tlaxcala           ", "TL"},
    {"Veracruz           ", "VZ"},
    {"Yucatan            ", "YN"},
    {"Zacatecas          ", "ZS"},
};

inline constexpr int kSexCount = 2;
inline constexpr SexRow SexTable[kSexCount] = {
    {"Hombre", "H"},
    {"Mujer", "M"},
};
