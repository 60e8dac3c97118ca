/*
 * Formats result rows as CSV or JSON Lines on a stdio stream. OutputFormatFrom maps the --format
 * text to a format. CellText turns each variant cell into text, quoting strings as the format
 * needs. TResultTable::Row joins the cells into one line, writes the CSV header before the first
 * row and flushes every line.
 */
#include "cli/ResultTable.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "cli/CommandLine.h"

TOutputFormat OutputFormatFrom(const std::string& Name) {
  if (Name == "csv") return TOutputFormat::Csv;
  if (Name == "json") return TOutputFormat::Json;
  throw EUsageError("unknown format '" + Name + "' (csv or json)");
}

std::string NumberText(long double Value) {
  char Buffer[64];
  // The program never sets a locale for its output: printf writes the C locale's ".".
  std::snprintf(Buffer, sizeof Buffer, "%.15Lg", Value);
  return Buffer;
}

namespace {
std::string CsvText(const std::string& Text) {
  // Text is quoted only when it holds a comma, quote, CR or LF, and inner quotes are doubled: a"b
  // becomes "a""b".
  if (Text.find_first_of(",\"\r\n") == std::string::npos) return Text;
  std::string Quoted = "\"";
  for (char C : Text) Quoted += C == '"' ? std::string("\"\"") : std::string(1, C);
  return Quoted + "\"";
}

std::string JsonText(const std::string& Text) {
  std::string Quoted = "\"";
  for (unsigned char C : Text) {
    if (C == '"' || C == '\\') {
      Quoted += '\\';
      Quoted += char(C);
    } else if (C < 0x20) {
      char Escape[8];
      std::snprintf(Escape, sizeof Escape, "\\u%04x", C);
      Quoted += Escape;
    } else {
      Quoted += char(C);
    }
  }
  return Quoted + "\"";
}

std::string CellText(const TCell& Cell, TOutputFormat Format) {
  const bool Json = Format == TOutputFormat::Json;
  if (const auto* Number = std::get_if<std::optional<long double>>(&Cell)) {
    // A missing value, NaN or infinity becomes an empty CSV field or JSON null.
    if (!*Number || !std::isfinite(**Number)) return Json ? "null" : "";
    return NumberText(**Number);
  }
  // Flags are written as unquoted true or false in both formats.
  if (const bool* Flag = std::get_if<bool>(&Cell)) return *Flag ? "true" : "false";
  const std::string& Text = std::get<std::string>(Cell);
  return Json ? JsonText(Text) : CsvText(Text);
}
}  // namespace

TResultTable::TResultTable(TOutputFormat Format, std::vector<TColumn> Columns, std::FILE* Out)
    : FFormat(Format), FColumns(std::move(Columns)), FOut(Out) {}

void TResultTable::Row(const std::vector<TCell>& Cells) {
  std::string Line;
  if (FFormat == TOutputFormat::Csv) {
    if (!FHeaderWritten) {
      for (size_t i = 0; i < FColumns.size(); ++i)
        Line += (i ? "," : "") + CsvText(FColumns[i].Name + (FColumns[i].Unit.empty() ? "" : " [" + FColumns[i].Unit + "]"));
      Line += "\n";
      FHeaderWritten = true;
    }
    for (size_t i = 0; i < Cells.size(); ++i) Line += (i ? "," : "") + CellText(Cells[i], FFormat);
  } else {
    Line = "{";
    for (size_t i = 0; i < Cells.size() && i < FColumns.size(); ++i)
      Line += (i ? ", " : "") + JsonText(FColumns[i].Name + (FColumns[i].Unit.empty() ? "" : "_" + FColumns[i].Unit)) + ": " +
              CellText(Cells[i], FFormat);
    Line += "}";
  }
  Line += "\n";
  // Each row is flushed as it is written. A failed write or flush raises with errno's text.
  if (std::fwrite(Line.data(), 1, Line.size(), FOut) != Line.size() || std::fflush(FOut) != 0)
    throw ERunFailure(std::string("the results cannot be written: ") + std::strerror(errno));
}
