#include "ixtarolo/engine/person.h"

#include "ixtarolo/engine/stem.h"

PreparedPerson PreparePerson(const PersonRequest& request) {
  // Built in place: the names are large and are written once.
  PreparedPerson person{PreparePersonName(request.paternalSurname),
                        PreparePersonName(request.maternalSurname),
                        PreparePersonName(request.givenNames),
                        request.birthYear,
                        request.birthMonth,
                        request.birthDay,
                        request.sexLetter[0],
                        {request.stateCode[0],
                         request.stateCode[0] != '\0' ? request.stateCode[1] : '\0'},
                        {}};
  DatePart(person.year, person.month, person.day, person.dateDigits);
  return person;
}
