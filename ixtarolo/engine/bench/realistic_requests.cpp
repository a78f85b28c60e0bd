/*
 * Draws names, dates, sexes and states from fixed tables with a seeded generator, then turns the
 * resulting rows into engine requests or into CSV text. A row is converted to Windows-1252 once,
 * when it is made; FillRequest and BatchRows both read it from there, so the engine and an outside
 * tool can be given identical data. People and companies each start a generator of their own from
 * the seed. Within one run the draws share a single state, so adding or reordering a draw, or
 * changing a table's length, changes the output for a given seed.
 */
#include "ixtarolo/engine/bench/realistic_requests.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "ixtarolo/cli/encoding.h"

namespace {

// The names of ixtarolo/cli/bench/make-people.py, which the batch benchmarks read.
constexpr std::string_view kSurnames[] = {
    "Pérez", "Hernández", "García", "Martínez", "López", "González", "Rodríguez", "Sánchez",
    "Ramírez", "Cruz", "Flores", "Gómez", "Díaz", "Vázquez", "Muñoz", "Núñez", "Ibáñez",
    "Peña", "Ordóñez", "Castañeda", "de la Cruz", "de la Peña", "del Río", "de los Santos",
    "Ponce de León", "Ruiz de Alarcón", "Mc Gregor", "Van der Berg", "Ng", "O", "Ñúñez",
    "Íñiguez", "Álvarez", "Ávila", "Úrsulo", "Echeverría", "Gutiérrez-Solana", "Zúñiga",
};
// PickMaternal draws from these together with kSurnames. The empty entry gives a person with no
// maternal surname.
constexpr std::string_view kMaternalOnly[] = {"", "Wong", "Ruiz", "Muñiz"};
constexpr std::string_view kGivenNames[] = {
    "Juan", "María", "José", "Ana", "Luis Alberto", "María de los Ángeles", "José Guadalupe",
    "Ma. Luisa", "María José Luisa", "Íñigo", "Begoña", "Ñeca", "Sofía", "Jesús", "Ramón",
    "Inés", "Maricruz", "J. Jesús", "Mónica", "Citlalli", "Xóchitl", "Héctor", "Raúl",
    "José María", "Ángel", "Óscar", "Nicolás", "Verónica", "Dolores", "Guadalupe",
};
// Two letters and a NUL in each: MakeRealisticPeople copies exactly three bytes from the one it
// picks.
constexpr const char* kStates[] = {
    "AS", "BC", "BS", "CC", "CS", "CH", "CL", "CM", "DF", "DG", "GT", "GR", "HG", "JC", "MC", "MN",
    "MS", "NE", "NT", "NL", "OC", "PL", "QT", "QR", "SP", "SL", "SR", "TC", "TS", "TL", "VZ", "YN",
    "ZS"};

// A company name: an optional article, a trade, what it deals in or where, and a legal form.
constexpr std::string_view kArticles[] = {"", "", "", "El ", "La ", "Los ", "Las "};
constexpr std::string_view kTrades[] = {
    "Productos", "Servicios", "Comercializadora", "Grupo", "Constructora", "Compañía Minera",
    "Distribuidora", "Transportes", "Inmobiliaria", "Farmacias", "Consultores", "Industrias",
    "Alimentos", "Cía. Textil", "Sociedad Agrícola", "Laboratorios", "Editorial", "Hoteles",
};
constexpr std::string_view kSubjects[] = {
    "de la Costa", "del Norte", "del Bajío", "del Pacífico", "Mexicanos", "Unidos", "Azteca",
    "y Asociados", "para el Desarrollo", "de Occidente", "Peñasco", "Integrales", "Ñandú",
    "Hermanos Gómez", "de Jalisco", "Mar y Tierra", "& Cía.", "Logísticos",
};
// A form brings its own leading comma or space, because it is appended straight after the subject.
// The empty one leaves a name with no legal form.
constexpr std::string_view kLegalForms[] = {
    ", S.A. de C.V.", " SA de CV", ", S. de R.L. de C.V.", " SAB de CV", ", S.C.", ", A.C.",
    " S. en C. por A.", ", S.A.P.I. de C.V.", "",
};

// splitmix64: a small generator whose sequence is fixed by the seed on every platform.
struct Random {
  uint64_t state;
  uint64_t Next() {
    // Only this step changes the state; the mixing below works on a copy. The unsigned sum and
    // products wrap modulo 2^64, which the language defines.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must be above zero, since it is the divisor, and the remainder is taken
  // unsigned so that the result is never negative.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) { return items[Below(static_cast<int>(N))]; }
};

// The tables are UTF-8; the engine reads Windows-1252, as the batch gives it.
std::string Cp1252(std::string_view utf8) {
  std::string bytes;
  ToCp1252(utf8, TextEncoding::Utf8, bytes);
  return bytes;
}

void CopyField(char* field, const std::string& text) {
  // Leaves room for the NUL: a text of 259 bytes is copied whole, one of 260 or more is cut to
  // 259. Bytes of the field after the NUL keep what they held.
  const size_t length = text.size() < kFieldSize ? text.size() : kFieldSize - 1;
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// The generator comes by reference; a copy would make the caller's next draw repeat this one.
std::string_view PickMaternal(Random& random) {
  // One draw covers both tables, so their entries are equally likely. With 38 surnames and 4 extra
  // entries, 0 to 37 pick a surname and 38 picks the empty name.
  const int choice = random.Below(std::size(kSurnames) + std::size(kMaternalOnly));
  return choice < static_cast<int>(std::size(kSurnames))
             ? kSurnames[choice]
             : kMaternalOnly[choice - std::size(kSurnames)];
}

void AppendField(std::string& row, const std::string& text) {
  // A comma, quote or line break would otherwise split the field or the row. A name such as "Grupo
  // Azteca, S.C." is therefore quoted. A quote in the text also sets this flag, so the doubling
  // below happens only inside a quoted field.
  const bool quoted = text.find_first_of(",\"\r\n") != std::string::npos;
  if (quoted) row += '"';
  for (char c : text) {
    if (c == '"') row += '"';
    row += c;
  }
  if (quoted) row += '"';
}

std::string DateText(unsigned year, unsigned month, unsigned day) {
  // The remainders hold the text to ten characters and a NUL whatever values come in, so it fits
  // the buffer.
  char text[16];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", year % 10000, month % 100, day % 100);
  return text;
}

}  // namespace

std::vector<PersonRow> MakeRealisticPeople(int count, uint64_t seed) {
  Random random{seed};
  // count must not be negative: the cast would turn it into an enormous size.
  std::vector<PersonRow> people(static_cast<size_t>(count));
  for (PersonRow& person : people) {
    person.paternal = Cp1252(random.Pick(kSurnames));
    person.maternal = Cp1252(PickMaternal(random));
    person.given = Cp1252(random.Pick(kGivenNames));
    // Years run from 1930 to 2015, on both sides of the CURP's change at 2000. Days stop at 28, so
    // the date exists in whichever month is drawn.
    person.year = static_cast<uint16_t>(1930 + random.Below(86));
    person.month = static_cast<uint16_t>(1 + random.Below(12));
    person.day = static_cast<uint16_t>(1 + random.Below(28));
    // Two bytes take the letter with its NUL; BatchRows later appends the array as a C string and
    // relies on it.
    std::memcpy(person.sex, random.Below(2) == 0 ? "H" : "M", 2);
    std::memcpy(person.state, random.Pick(kStates), 3);
  }
  return people;
}

std::vector<CompanyRow> MakeRealisticCompanies(int count, uint64_t seed) {
  Random random{seed};
  std::vector<CompanyRow> companies(static_cast<size_t>(count));
  for (CompanyRow& company : companies) {
    // The article's own trailing space joins it to the trade, while the subject needs the one
    // added below. "El ", "Grupo", "del Norte" and ", S.C." give "El Grupo del Norte, S.C.".
    std::string name(random.Pick(kArticles));
    name += random.Pick(kTrades);
    name += ' ';
    name += random.Pick(kSubjects);
    name += random.Pick(kLegalForms);
    company.name = Cp1252(name);
    company.year = static_cast<uint16_t>(1950 + random.Below(76));
    company.month = static_cast<uint16_t>(1 + random.Below(12));
    company.day = static_cast<uint16_t>(1 + random.Below(28));
  }
  return companies;
}

void FillRequest(const PersonRow& row, PersonRequest* request) {
  CopyField(request->paternalSurname, row.paternal);
  CopyField(request->maternalSurname, row.maternal);
  CopyField(request->givenNames, row.given);
  request->birthYear = row.year;
  request->birthMonth = row.month;
  request->birthDay = row.day;
  // The row's array sizes include the NUL, so the much larger request fields end up terminated
  // without a separate write.
  std::memcpy(request->sexLetter, row.sex, sizeof row.sex);
  std::memcpy(request->stateCode, row.state, sizeof row.state);
}

void FillRequest(const CompanyRow& row, CompanyRequest* request) {
  CopyField(request->companyName, row.name);
  request->incorporationYear = row.year;
  request->incorporationMonth = row.month;
  request->incorporationDay = row.day;
}

std::string BatchRows(const std::vector<PersonRow>& people,
                      const std::vector<CompanyRow>& companies) {
  std::string rows = "kind,paternal,maternal,given,company,date,sex,state\r\n";
  for (const PersonRow& person : people) {
    rows += "person,";
    AppendField(rows, person.paternal);
    rows += ',';
    AppendField(rows, person.maternal);
    rows += ',';
    AppendField(rows, person.given);
    // The doubled comma leaves the company column empty, keeping the date in sixth place as the
    // header has it.
    rows += ",," + DateText(person.year, person.month, person.day) + ',';
    rows += person.sex;
    rows += ',';
    rows += person.state;
    rows += "\r\n";
  }
  for (const CompanyRow& company : companies) {
    // Four commas pass over the three empty name columns. The two after the date stand for the
    // empty sex and state.
    rows += "company,,,,";
    AppendField(rows, company.name);
    rows += ',' + DateText(company.year, company.month, company.day) + ",,\r\n";
  }
  return rows;
}
