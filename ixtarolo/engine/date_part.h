#pragma once

// The date of a key's stem, YYMMDD, as the person's RFC, the CURP and the legal entity's RFC
// all write it.

// YYMMDD into six bytes, no NUL.
void DatePart(int year, int month, int day, char* digits);
