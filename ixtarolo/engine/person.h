#pragma once

// A person prepared once for both keys: each name in the forms the keys read it, the date,
// the sex and the state. The RFC and the CURP, and what explain shows of them, all come from
// this one record.
#include "ixtarolo/engine/identifiers.h"
#include "ixtarolo/engine/names.h"

// YYMMDD as DatePart writes it, the same in both stems.
struct DateDigits {
  char text[6];
};

struct PreparedPerson {
  PersonName paternal, maternal, given;
  int year, month, day;
  char sexLetter;     // the first byte of each field as typed, NUL past its end
  char stateCode[2];
  DateDigits date;
};

PreparedPerson PreparePerson(const PersonRequest& request);

// PreparePerson without the names, which the caller has prepared from the same request.
void PreparePersonFields(const PersonRequest& request, PreparedPerson& person);
