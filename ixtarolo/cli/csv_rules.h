#pragma once

// The one set of rules for quotes and record ends, as a table: the byte reader steps
// through it, the scanner that cuts the input into blocks follows it to find record ends,
// and the fast forms of both (a plain record taken in one piece, record ends counted eight
// bytes at a time) are tested against stepping through it byte by byte.
//
// RFC 4180, with the decisions it leaves open: a quote opens a field only at its start, a
// doubled quote inside one is a quote, text after a closing quote or a quote inside an
// unquoted field is kept but flags the record; LF ends a record outside quotes, and so does
// CR LF, whose CR is then no data; a CR alone is data.
#include <cstdint>

enum CsvState : uint8_t {
  kCsvFieldStart,    // nothing of the field read yet
  kCsvUnquoted,      // in a field that did not start with a quote
  kCsvUnquotedCr,    // the same, just after a CR (data unless an LF follows)
  kCsvQuoted,        // inside quotes
  kCsvAfterQuote,    // after a quote inside quotes: closed, unless another quote follows
  kCsvAfterQuoteCr,  // a closed field, then a CR: stray text unless an LF follows
  kCsvStateCount
};

enum CsvByteClass : uint8_t {
  kCsvData, kCsvQuote, kCsvDelimiter, kCsvLineFeed, kCsvReturn, kCsvEnd,  // end of input
  kCsvClassCount
};

// What a step does besides moving to the next state, in this order.
enum CsvAction : uint8_t {
  kCsvKeepCr = 1,        // the CR held back (in a ...Cr state) is text after all
  kCsvKeep = 2,          // the byte is text
  kCsvStray = 4,         // the record is flagged: text where only a delimiter or line end may stand
  kCsvOpenQuote = 8,     // the field is quoted (so an empty line that holds "" is not blank)
  kCsvEndField = 16,     // the field ends, and the next starts
  kCsvEndRecord = 32,    // the field and the record end
  kCsvUnterminated = 64, // the input ended inside quotes
};

struct CsvStep {
  uint8_t next;
  uint8_t actions;
};

// A CR outside quotes is held back until the next byte shows whether it ends the line.
inline constexpr CsvStep kCsvRules[kCsvStateCount][kCsvClassCount] = {
    // data, quote, delimiter, line feed, CR, end of input
    {// field start
     {kCsvUnquoted, kCsvKeep}, {kCsvQuoted, kCsvOpenQuote}, {kCsvFieldStart, kCsvEndField},
     {kCsvFieldStart, kCsvEndRecord}, {kCsvUnquotedCr, 0}, {kCsvFieldStart, kCsvEndRecord}},
    {// unquoted
     {kCsvUnquoted, kCsvKeep}, {kCsvUnquoted, kCsvKeep | kCsvStray},
     {kCsvFieldStart, kCsvEndField}, {kCsvFieldStart, kCsvEndRecord}, {kCsvUnquotedCr, 0},
     {kCsvFieldStart, kCsvEndRecord}},
    {// unquoted, after a CR
     {kCsvUnquoted, kCsvKeepCr | kCsvKeep}, {kCsvUnquoted, kCsvKeepCr | kCsvKeep | kCsvStray},
     {kCsvFieldStart, kCsvKeepCr | kCsvEndField}, {kCsvFieldStart, kCsvEndRecord},
     {kCsvUnquotedCr, kCsvKeepCr}, {kCsvFieldStart, kCsvKeepCr | kCsvEndRecord}},
    {// quoted
     {kCsvQuoted, kCsvKeep}, {kCsvAfterQuote, 0}, {kCsvQuoted, kCsvKeep}, {kCsvQuoted, kCsvKeep},
     {kCsvQuoted, kCsvKeep}, {kCsvFieldStart, kCsvEndRecord | kCsvUnterminated}},
    {// after a quote inside quotes
     {kCsvUnquoted, kCsvKeep | kCsvStray}, {kCsvQuoted, kCsvKeep}, {kCsvFieldStart, kCsvEndField},
     {kCsvFieldStart, kCsvEndRecord}, {kCsvAfterQuoteCr, 0}, {kCsvFieldStart, kCsvEndRecord}},
    {// a closed field, then a CR
     {kCsvUnquoted, kCsvKeepCr | kCsvKeep | kCsvStray},
     {kCsvUnquoted, kCsvKeepCr | kCsvKeep | kCsvStray},
     {kCsvFieldStart, kCsvKeepCr | kCsvStray | kCsvEndField}, {kCsvFieldStart, kCsvEndRecord},
     {kCsvUnquotedCr, kCsvKeepCr | kCsvStray},
     {kCsvFieldStart, kCsvKeepCr | kCsvStray | kCsvEndRecord}},
};

inline CsvByteClass ClassOfCsvByte(unsigned char byte, char delimiter) {
  if (byte == static_cast<unsigned char>(delimiter)) return kCsvDelimiter;
  switch (byte) {
    case '"': return kCsvQuote;
    case '\n': return kCsvLineFeed;
    case '\r': return kCsvReturn;
    default: return kCsvData;
  }
}
