#pragma once

// How both keys of a person were made, for people who want to see why theirs read as they do.
#include "ixtarolo/engine/curp.h"
#include "ixtarolo/engine/rfc.h"

struct PersonTrace {
  PersonRfcTrace rfc;
  CurpTrace curp;
};
