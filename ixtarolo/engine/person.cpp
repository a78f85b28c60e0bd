#include "ixtarolo/engine/person.h"

#include "ixtarolo/engine/date_part.h"

namespace {

DateDigits WriteDateDigits(int year, int month, int day) {
  DateDigits digits;
  DatePart(year, month, day, digits.text);
  return digits;
}

}  // namespace

PreparedPerson PreparePerson(const PersonRequest& request) {
  // Built in place: the names are large and are written once.
  return PreparedPerson{PreparePersonName(request.paternalSurname),
                        PreparePersonName(request.maternalSurname),
                        PreparePersonName(request.givenNames),
                        request.birthYear,
                        request.birthMonth,
                        request.birthDay,
                        request.sexLetter[0],
                        {request.stateCode[0],
                         request.stateCode[0] != '\0' ? request.stateCode[1] : '\0'},
                        WriteDateDigits(request.birthYear, request.birthMonth, request.birthDay)};
}
