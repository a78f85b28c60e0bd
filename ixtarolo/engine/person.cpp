/*
 * Normalises the three names, then fills in date, sex and state through a second function that a
 * caller with names already prepared can use alone; neither step rejects a bad value.
 */
#include "ixtarolo/engine/person.h"

#include "ixtarolo/engine/date_part.h"

PreparedPerson PreparePerson(const PersonRequest& request) {
  // Built in place: the names are large and are written once.
  PreparedPerson person;
  PreparePersonName(request.paternalSurname, person.paternal);
  PreparePersonName(request.maternalSurname, person.maternal);
  PreparePersonName(request.givenNames, person.given);
  PreparePersonFields(request, person);
  return person;
}

void PreparePersonFields(const PersonRequest& request, PreparedPerson& person) {
  person.year = request.birthYear;
  person.month = request.birthMonth;
  person.day = request.birthDay;
  person.sexLetter = request.sexLetter[0];
  person.stateCode[0] = request.stateCode[0];
  // An empty code ends at its first byte, so the byte after that NUL is not read.
  person.stateCode[1] = request.stateCode[0] != '\0' ? request.stateCode[1] : '\0';
  DatePart(request.birthYear, request.birthMonth, request.birthDay, person.date.text);
}
