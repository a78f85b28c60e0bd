#pragma once

// How both keys of a person were made, for people who want to see why theirs read as they do.
#include "ixtarolo/engine/curp.h"
#include "ixtarolo/engine/rfc.h"

struct PersonTrace {
  PersonRfcTrace rfc;
  CurpTrace curp;
};

// ComputePersonKeys from a person already prepared, for a reader that prepares the names as
// it reads them.
void BuildPersonKeys(const PreparedPerson& person, char* rfc, char* curp,
                     PersonTrace* trace = nullptr);
