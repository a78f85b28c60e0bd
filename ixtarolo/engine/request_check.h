#pragma once

// What makes a request one the keys can be computed from, decided here once: the calculator
// and the command line only word each fault and point at its field.
#include "ixtarolo/engine/identifiers.h"

enum class RequestField { Surnames, GivenNames, Date, Sex, State, CompanyName };

enum class RequestProblem {
  NoSurname,          // both surnames empty: one is enough
  NoGivenNames,       // the given names empty
  DateNotInCalendar,  // not a day of the Windows calendar (IsCalendarDate)
  UnknownSex,         // not a letter of SexTable
  UnknownState,       // not a code of StateTable
  NoCompanyName,      // the legal name empty
};

struct RequestFault {
  RequestProblem problem;
  RequestField field;
};

// Every fault of a request, in the order of its fields (surnames, given names, date, sex,
// state; a legal entity's name, date). Only emptiness counts for a name: spaces are a name.
struct RequestCheck {
  int count;
  RequestFault faults[5];
};

RequestCheck CheckPersonRequest(const PersonRequest& request);
RequestCheck CheckCompanyRequest(const CompanyRequest& request);
