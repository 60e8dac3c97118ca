/*
 * Holds the table of message texts and a list of positioned messages, and renders each record as
 * its level in brackets, its line and column span, and its text. Add appends records in call
 * order. Render turns the 0-based Line, X0 and X1 into 1-based numbers. ToString and ToStrings
 * both go through Render, so the two outputs always agree.
 */
#include "numeric/ParserMsg.h"

#include "numeric/OutputFormat.h"

// The order must match TParserMessageIndex: index 26 is "Undeclared identifier '%1'", 42
// "Statement expected but end of file found" and 49 "Compilation terminated; too many errors";
// "%1" and "%2" are placeholders.
const char* const ParserMessageTexts[ParserMessageCount] = {
    "%1",
    "Unit '%1' successfully compiled",
    "Program '%1' successfully compiled",
    "%1",
    "Insert 'Space' before '%1'",
    "Insert 'Space' after '%1'",
    "'Space' to 'Tab' in start of line",
    "'Tab' to 'Space' in middle of line",
    "Remove 'blanks' after %1",
    "Identifier '%1' case mishmash '%2'",
    "Empty command",
    "%1",
    "Variable '%1' is declared but never used in '%2'",
    "Text after final 'END.' - ignored by compiler",
    "Illegal number of parameters (%1)",
    "%1",
    "Unterminated string",
    "Illegal character in input file: '%1'",
    "Identifier expected but '%1' found",
    "Expression expected but '%1' found",
    "string constant expected but identifier '%1' found",
    "',' or ';' expected but identifier '%1' found",
    "',' or ':' expected but identifier '%1' found",
    "'%1' expected but '%2' found",
    "Internal error: %1",
    "Ordinal variable expected but '%1' found",
    "Undeclared identifier '%1'",
    "Missing operator or semicolon",
    "';' expected but '%1' found",
    "Identifier redeclared: '%1",
    "Program or unit '%1' recursively uses itself",
    "':' expected but '%1' found",
    "Statements not allowed in interface part",
    "'begin' expected but '%1' found",
    "Declaration expected but '%1' found",
    "Program identifier '%1' does not match file name",
    "'program' expected but identifier '%1' found",
    "Unit identifier '%1' does not match file name",
    "'unit' expected but identifier '%1' found",
    "'interface' expected but identifier '%1' found",
    "'.' expected but '%1'",
    "Unexpected end of file in comment started on line %1",
    "Statement expected but end of file found",
    "Line too long, unused chars",
    "Previous declaration of '%1' was not marked width then 'overload' directive'",
    "%1",
    "Could not compile used unit '%1'",
    "Could not compile program '%1'",
    "File not found: '%1'",
    "Compilation terminated; too many errors",
    "Compile terminated by user",
};

void TParserMessages::Add(uint32_t FileNameIndex, uint32_t Line, uint32_t X0, uint32_t X1, const std::string& Text,
                          TMessageLevel MsgType) {
  // Records stay in the order added; equal records are not merged.
  FItems.push_back({FileNameIndex, Line, X0, X1, Text, MsgType});
}

std::string TParserMessages::Render(const TParserMessage& M) {
  return "[" + MessageLevelNames(M.MsgType) + "] (" + FormatDisplayInteger(int64_t(M.Line) + 1) + ", " +
         FormatDisplayInteger(int64_t(M.X0) + 1) + ".." + FormatDisplayInteger(int64_t(M.X1) + 1) + "): " + M.Text;
}

std::string TParserMessages::ToString() const {
  std::string Text;
  for (size_t i = 0; i < FItems.size(); ++i) {
    // The separator goes only between records, so there is no trailing CR LF, and an empty list
    // gives "".
    if (i > 0) Text += "\r\n";
    Text += Render(FItems[i]);
  }
  return Text;
}

void TParserMessages::ToStrings(std::vector<std::string>& Lines) const {
  // Clearing first leaves Lines with exactly one entry per message.
  Lines.clear();
  for (const TParserMessage& M : FItems) Lines.push_back(Render(M));
}
