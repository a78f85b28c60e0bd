// The entry points for a natural person: each prepares the person once and builds from that.
#include "ixtarolo/engine/person_keys.h"

void ComputePersonRfc(const PersonRequest& request, char* rfc) {
  BuildPersonRfc(PreparePerson(request), rfc);
}

void ComputeCurp(const PersonRequest& request, char* curp) {
  BuildPersonCurp(PreparePerson(request), curp);
}

void ComputePersonKeys(const PersonRequest& request, char* rfc, char* curp, PersonTrace* trace) {
  const PreparedPerson person = PreparePerson(request);
  BuildPersonRfc(person, rfc, trace != nullptr ? &trace->rfc : nullptr);
  BuildPersonCurp(person, curp, trace != nullptr ? &trace->curp : nullptr);
}
