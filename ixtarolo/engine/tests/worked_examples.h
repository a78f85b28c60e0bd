#pragma once

// The worked examples of the three keys, in one table for the engine's, the command line's and
// the calculator's tests: what is typed (Windows-1252 bytes) and the keys it gives. Tests pick
// rows by name; the command line's end-to-end test reads the keys from worked_examples_cmake.
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

// Where a row's expected keys come from.
enum class WorkedSource {
  Examples,        // the worked examples of the key rules
  FillerDecision,  // the X filler for a space or a missing letter; check digits worked by hand
  Readme,          // the README's examples of rules where this calculator differs from others:
                   // the keys it has always given, as explain shows them
};

// A person as typed; sex and state as the calculator's lists give them.
struct Person {
  std::string_view paternal, maternal, given;
  int year, month, day;
  std::string_view sex, state;
};

struct WorkedPerson {
  std::string_view name;
  Person person;
  std::string_view rfc, curp;  // empty where the source gives none
  WorkedSource source;
};

inline constexpr WorkedPerson kWorkedPeople[] = {
    {"PerezLopezJuan", {"P\xE9rez", "L\xF3pez", "Juan", 1985, 7, 14, "H", "JC"},
     "PELJ8507142A5", "PELJ850714HJCRPN09", WorkedSource::Examples},
    {"DeLaCruzMunoz",
     {"de la Cruz", "Mu\xF1oz", "Mar\xED" "a de los \xC1ngeles", 2001, 12, 3, "M", "DF"},
     "CUMA0112036N6", "CUMA011203MDFRXNA9", WorkedSource::Examples},
    {"PaternalOnlyGomez", {"G\xF3mez", "", "Pedro", 1990, 10, 10, "H", "YN"}, "GOPD901010CP6",
     "GOXP901010HYNMXD01", WorkedSource::Examples},
    {"MaternalOnlyGomez", {"", "G\xF3mez", "Pedro", 1990, 10, 10, "H", "YN"}, "GOPE901010CP7",
     "XXGP901010HYNXMD00", WorkedSource::Examples},
    {"InconvenientCaceres", {"C\xE1" "ceres", "Castro", "Ana", 1988, 8, 8, "M", "NE"},
     "CACX8808087V7", "", WorkedSource::Examples},
    {"OneLetterPaternal", {"O", "Ruiz", "Ana", 1970, 1, 9, "M", "NE"}, "OXRA700109SM9",
     "OXRA700109MNEXZN00", WorkedSource::Examples},
    // The examples give only the CURP; the RFC was worked from the homoclave rules apart from
    // this code.
    {"EnyeEverywhere", {"Pe\xF1" "a", "N\xFA\xF1" "ez", "I\xF1" "aki", 2010, 4, 30, "H", "OC"},
     "PENI100430UZ3", "PENI100430HOCXXXA7", WorkedSource::Examples},
    {"NgWongMariaJoseLuisa",
     {"Ng", "Wong", "Mar\xED" "a Jos\xE9 Luisa", 1977, 11, 21, "M", "TC"}, "",
     "NGWL771121MTCGNS03", WorkedSource::Examples},
    {"Century1999", {"C\xE1" "ceres", "Castro", "Ana", 1999, 12, 31, "M", "NE"}, "",
     "CXCA991231MNECSN02", WorkedSource::Examples},
    {"Century2000", {"C\xE1" "ceres", "Castro", "Ana", 2000, 1, 1, "M", "NE"}, "",
     "CXCA000101MNECSNA8", WorkedSource::Examples},

    {"GivenNamesAbbreviatedMa", {"P\xE9rez", "", "Ma. Elena", 1985, 7, 14, "M", "JC"}, "",
     "PEXM850714MJCRXX01", WorkedSource::FillerDecision},
    {"GivenNamesIoLuis", {"P\xE9rez", "L\xF3pez", "Io Luis", 1985, 7, 14, "H", "JC"}, "",
     "PELI850714HJCRPX01", WorkedSource::FillerDecision},
    {"SexAndStateOutsideTables", {"P\xE9rez", "L\xF3pez", "Juan", 1985, 7, 14, "", "j"}, "",
     "PELJ850714XXXRPN06", WorkedSource::FillerDecision},

    {"MaAsAName", {"Hern\xE1ndez", "L\xF3pez", "Ma. Luisa", 1980, 5, 17, "M", "DF"},
     "HELM8005177Q6", "", WorkedSource::Readme},
    {"MariaLuisa", {"Hern\xE1ndez", "L\xF3pez", "Mar\xED" "a Luisa", 1980, 5, 17, "M", "DF"},
     "HELL800517RT2", "", WorkedSource::Readme},
    {"TwoLetterPaternal", {"Ng", "Wong", "Luisa", 1977, 11, 21, "M", "TC"}, "NGWL7711214H9", "",
     WorkedSource::Readme},
    {"EnyeFirstInSurname", {"\xD1\xFA\xF1" "ez", "Ruiz", "Ana", 1970, 1, 9, "M", "NE"},
     "UERA700109G79", "UERA700109MNEXZN02", WorkedSource::Readme},
};

struct WorkedCompany {
  std::string_view name;
  std::string_view company;
  int year, month, day;
  std::string_view rfc;
  WorkedSource source;
};

inline constexpr WorkedCompany kWorkedCompanies[] = {
    {"ProductosDeLaCosta", "Productos de la Costa, S.A. de C.V.", 1995, 3, 1, "-PCO950301KU1",
     WorkedSource::Examples},
    {"PalacioDeHierroSab", "El Palacio de Hierro SAB de CV", 1980, 1, 2, "-PHI800102MG9",
     WorkedSource::Examples},
    {"ConstructoraMexicana", "Constructora Mexicana del Norte SA", 2003, 9, 9, "-CMN030909IG1",
     WorkedSource::Examples},
    {"GrupoXDeMexico", "Grupo X de Mexico S de RL de CV", 2011, 2, 2, "-GXM110202DP2",
     WorkedSource::Examples},
    {"GrupoX", "Grupo X", 2011, 2, 2, "-GXU110202NZ5", WorkedSource::Examples},
    {"AcmeCheckA", "Acme", 1999, 12, 31, "-ACM991231AYA", WorkedSource::Examples},
    {"SabFoldedAt12", "AB SAB DE CV", 2000, 1, 1, "-ABX000101JTA", WorkedSource::Examples},
    {"SabKeptAt11", "A SAB DE CV", 2000, 1, 1, "-AXX000101JTA", WorkedSource::Examples},
    {"CiaMineraEnComandita", "C\xED" "a. Minera y Asociados, S. en C. por A.", 1975, 6, 30,
     "-CMA750630EH2", WorkedSource::Examples},
    {"NoLetters", "123", 1999, 1, 2, "-XXX990102117", WorkedSource::Examples},

    {"WordsOthersLeaveOut", "Compa\xF1\xED" "a Minera para el Desarrollo, S.A. de C.V.", 2003, 6,
     10, "-CMP030610RW0", WorkedSource::Readme},
};

// A row by its name, for tests that pick a few. A name no row has stops the test program, or,
// where the row initialises a constant, does not compile.
template <typename Row, size_t N>
constexpr const Row& WorkedRow(const Row (&rows)[N], std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (rows[i].name == name) return rows[i];
  }
  std::abort();
}

constexpr const WorkedPerson& WorkedPersonNamed(std::string_view name) {
  return WorkedRow(kWorkedPeople, name);
}

constexpr const WorkedCompany& WorkedCompanyNamed(std::string_view name) {
  return WorkedRow(kWorkedCompanies, name);
}

// The bytes above 0x7F in the table are all letters from 0xA0 on, where Windows-1252 is
// Latin-1 and a byte's code point is the byte itself.
constexpr bool IsLatin1Text(std::string_view text) {
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte < 0xA0) return false;
  }
  return true;
}

constexpr bool WorkedTextsAreLatin1() {
  for (const WorkedPerson& row : kWorkedPeople) {
    if (!IsLatin1Text(row.person.paternal) || !IsLatin1Text(row.person.maternal) ||
        !IsLatin1Text(row.person.given)) {
      return false;
    }
  }
  for (const WorkedCompany& row : kWorkedCompanies) {
    if (!IsLatin1Text(row.company)) return false;
  }
  return true;
}
static_assert(WorkedTextsAreLatin1(), "WorkedUtf8 converts Latin-1 letters only");

// A typed text of the table in UTF-8, as a command line or a UTF-8 file gives it.
inline std::string WorkedUtf8(std::string_view cp1252) {
  std::string utf8;
  for (char c : cp1252) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | byte >> 6);
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

// The key a placeholder "@Row_RFC@" or "@Row_CURP@" stands for, or an empty view when no row
// has that name or that key. Expected outputs name the keys this way, in C++ tests and in the
// command line's end-to-end fixtures alike.
inline std::string_view WorkedKeyFor(std::string_view placeholder) {
  for (const WorkedPerson& row : kWorkedPeople) {
    if (placeholder.substr(0, row.name.size()) != row.name) continue;
    const std::string_view key = placeholder.substr(row.name.size());
    if (key == "_RFC") return row.rfc;
    if (key == "_CURP") return row.curp;
  }
  for (const WorkedCompany& row : kWorkedCompanies) {
    if (placeholder.substr(0, row.name.size()) == row.name &&
        placeholder.substr(row.name.size()) == "_RFC") {
      return row.rfc;
    }
  }
  return {};
}

// text with each placeholder between two @ replaced by its key; an unknown one stays as it is.
inline std::string WithWorkedKeys(std::string_view text) {
  std::string filled;
  size_t at = 0;
  for (size_t open = text.find('@'); open != std::string_view::npos;
       open = text.find('@', at)) {
    const size_t close = text.find('@', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view key = WorkedKeyFor(text.substr(open + 1, close - open - 1));
    filled += text.substr(at, open - at);
    filled += key.empty() ? text.substr(open, close + 1 - open) : key;
    at = close + 1;
  }
  filled += text.substr(at);
  return filled;
}
