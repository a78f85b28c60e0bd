// The entry points for a natural person: the RFC, the CURP, and both at once.
#include "ixtarolo/engine/curp.h"
#include "ixtarolo/engine/rfc.h"

namespace {

// The enye-as-X preparation differs from the dropped one only when the name holds an enye.
const FieldText& PrepareEnyeAsX(const char* typed, bool sawEnye, const FieldText& dropped,
                                FieldText& spare) {
  if (!sawEnye) {
    return dropped;
  }
  spare = PrepareName(typed, EnyeAsX);
  return spare;
}

}  // namespace

void ComputePersonRfc(const PersonRequest& request, char* rfc) {
  // The stem's prepared names are the full-name parts with their particle removed: each
  // name is normalised once for both.
  const FieldText paternal = NormaliseTidied(request.paternalSurname, DropEnye);
  const FieldText maternal = NormaliseTidied(request.maternalSurname, DropEnye);
  const FieldText given = NormaliseTidied(request.givenNames, DropEnye);
  char stem[kStemLength + 1];
  BuildStemFromPrepared(StripLeadingPhrase(paternal, ParticleTable),
                        StripLeadingPhrase(maternal, ParticleTable),
                        StripLeadingPhrase(given, ParticleTable), request.birthYear,
                        request.birthMonth, request.birthDay, KeyKind::Rfc, stem);
  const FullNameText full = JoinFullName(paternal, maternal, given);
  CompleteRfc(stem, full.text, full.length, rfc);
}

void ComputeCurp(const PersonRequest& request, char* curp) {
  bool enye[3];
  const FieldText paternal = PrepareName(request.paternalSurname, DropEnye, &enye[0]);
  const FieldText maternal = PrepareName(request.maternalSurname, DropEnye, &enye[1]);
  const FieldText given = PrepareName(request.givenNames, DropEnye, &enye[2]);
  char stem[kStemLength + 1];
  BuildStemFromPrepared(paternal, maternal, given, request.birthYear, request.birthMonth,
                        request.birthDay, KeyKind::Curp, stem);
  FieldText spare[3];
  BuildCurpTailFromPrepared(stem,
                            PrepareEnyeAsX(request.paternalSurname, enye[0], paternal, spare[0]),
                            PrepareEnyeAsX(request.maternalSurname, enye[1], maternal, spare[1]),
                            PrepareEnyeAsX(request.givenNames, enye[2], given, spare[2]),
                            request.birthYear, request.sexLetter, request.stateCode, curp);
  AppendCurpCheckDigit(curp);
}

void ComputePersonKeys(const PersonRequest& request, char* rfc, char* curp) {
  // The full-name parts are the normalised names; the stems of both keys read them with
  // their particle removed.
  bool enye[3];
  const FieldText normalised[3] = {NormaliseTidied(request.paternalSurname, DropEnye, &enye[0]),
                                   NormaliseTidied(request.maternalSurname, DropEnye, &enye[1]),
                                   NormaliseTidied(request.givenNames, DropEnye, &enye[2])};
  const FieldText prepared[3] = {StripLeadingPhrase(normalised[0], ParticleTable),
                                 StripLeadingPhrase(normalised[1], ParticleTable),
                                 StripLeadingPhrase(normalised[2], ParticleTable)};
  char stem[kStemLength + 1];
  BuildStemFromPrepared(prepared[0], prepared[1], prepared[2], request.birthYear,
                        request.birthMonth, request.birthDay, KeyKind::Rfc, stem);
  const FullNameText full = JoinFullName(normalised[0], normalised[1], normalised[2]);
  CompleteRfc(stem, full.text, full.length, rfc);

  BuildStemFromPrepared(prepared[0], prepared[1], prepared[2], request.birthYear,
                        request.birthMonth, request.birthDay, KeyKind::Curp, stem);
  FieldText spare[3];
  BuildCurpTailFromPrepared(
      stem, PrepareEnyeAsX(request.paternalSurname, enye[0], prepared[0], spare[0]),
      PrepareEnyeAsX(request.maternalSurname, enye[1], prepared[1], spare[1]),
      PrepareEnyeAsX(request.givenNames, enye[2], prepared[2], spare[2]),
                            request.birthYear, request.sexLetter, request.stateCode, curp);
  AppendCurpCheckDigit(curp);
}
