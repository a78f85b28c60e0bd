// The entry points for a natural person: each prepares the person once and builds from that.
#include "ixtarolo/engine/person_keys.h"

void ComputePersonRfc(const PersonRequest& request, char* rfc) {
  BuildPersonRfc(PreparePerson(request), rfc);
}

void ComputeCurp(const PersonRequest& request, char* curp) {
  BuildPersonCurp(PreparePerson(request), curp);
}

void ComputePersonKeys(const PersonRequest& request, char* rfc, char* curp, PersonTrace* trace) {
  BuildPersonKeys(PreparePerson(request), rfc, curp, trace);
}

void BuildPersonKeys(const PreparedPerson& person, char* rfc, char* curp, PersonTrace* trace) {
  PersonRfcTrace* rfcTrace = trace != nullptr ? &trace->rfc : nullptr;
  CurpTrace* curpTrace = trace != nullptr ? &trace->curp : nullptr;
  // Both stems at once: they share their letters whenever both surnames are there.
  char rfcStem[kStemLength + 1];
  BuildPersonStems(person, rfcStem, curp, rfcTrace != nullptr ? &rfcTrace->stem : nullptr,
                   curpTrace != nullptr ? &curpTrace->stem : nullptr);
  CompletePersonRfc(person, rfcStem, rfc, rfcTrace);
  CompletePersonCurp(person, curp, curpTrace);
}
