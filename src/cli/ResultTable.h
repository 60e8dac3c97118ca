#pragma once
// Results on standard output for scripts: CSV with a header line of names and units, or one JSON
// object a line (JSON Lines) whose keys carry the units. Numbers are written with "." and up to
// 15 significant digits whatever the user's locale; a value that is missing (no period seen, a
// gain without base current) is an empty CSV field or JSON null.

#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

enum class TOutputFormat { Csv, Json };
// "csv" or "json"; raises EUsageError otherwise.
TOutputFormat OutputFormatFrom(const std::string& Name);

struct TColumn {
  std::string Name;  // "R", "f_DCD"
  std::string Unit;  // "Ohm"; empty for none
};

using TCell = std::variant<std::optional<long double>, bool, std::string>;

class TResultTable {
public:
  TResultTable(TOutputFormat Format, std::vector<TColumn> Columns, std::FILE* Out = stdout);
  // Writes one row (the CSV header before the first) and flushes it, so that a reader sees each
  // run as it ends. Raises ERunFailure when the output cannot be written (a full disk).
  void Row(const std::vector<TCell>& Cells);

private:
  TOutputFormat FFormat;
  std::vector<TColumn> FColumns;
  std::FILE* FOut;
  bool FHeaderWritten = false;
};

// A number as the tables write it: "." and up to 15 significant digits; "nan", "inf" never occur
// (they come out as missing values).
std::string NumberText(long double Value);
