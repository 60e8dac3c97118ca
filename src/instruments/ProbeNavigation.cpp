/*
 * Finds where a probe line changes level among the stored records, and turns a typed time into
 * seconds. NextChange and PreviousChange scan record by record with ChangesAt, which compares each
 * record with the one before it. SecondsFromText strips an optional "s" unit and an SI prefix,
 * then scales what NumberFromText reads.
 */
#include "instruments/ProbeNavigation.h"

#include <algorithm>
#include <string>

#include "instruments/Probe.h"
#include "numeric/DParser.h"

bool ChangesAt(int Line, int32_t Record) {
  // Out-of-range records count as no change, so scans stop at both ends.
  if (Record <= 0 || Record >= ProbeRecordCount) return false;
  return (ProbeRecords[size_t(Record)].Inp[Line] != 0) != (ProbeRecords[size_t(Record) - 1].Inp[Line] != 0);
}

int32_t NextChange(int Line, int32_t From) {
  // A negative From starts the scan at record 1.
  for (int32_t Record = std::max(From, 0) + 1; Record < ProbeRecordCount; ++Record)
    if (ChangesAt(Line, Record)) return Record;
  return -1;
}

int32_t PreviousChange(int Line, int32_t From) {
  // A From beyond the store starts at the last record; record 0 is never a change.
  for (int32_t Record = std::min(From, ProbeRecordCount) - 1; Record > 0; --Record)
    if (ChangesAt(Line, Record)) return Record;
  return -1;
}

namespace {
bool EndsWith(std::string_view Text, std::string_view End) {
  return Text.size() >= End.size() && Text.substr(Text.size() - End.size()) == End;
}

std::string_view Trimmed(std::string_view Text) {
  while (!Text.empty() && Text.back() == ' ') Text.remove_suffix(1);
  return Text;
}
}  // namespace

long double SecondsFromText(std::string_view Text, bool LocaleSeparators) {
  Text = Trimmed(Text);
  // A unit "s" after a number or a prefix; "s" alone after an expression's name is left to it.
  if (EndsWith(Text, "s") && Text.size() > 1) {
    const char Before = Trimmed(Text.substr(0, Text.size() - 1)).back();
    if ((Before >= '0' && Before <= '9') || Before == 'm' || Before == 'u' || Before == 'n' || Before == 'p' ||
        Before == ')' || EndsWith(Trimmed(Text.substr(0, Text.size() - 1)), "\u00b5"))
      Text = Trimmed(Text.substr(0, Text.size() - 1));
  }
  long double Unit = 1;
  static const struct {
    const char* Prefix;
    long double Factor;
  } Prefixes[] = {{"m", 1e-3L}, {"u", 1e-6L}, {"\u00b5", 1e-6L}, {"n", 1e-9L}, {"p", 1e-12L}};
  for (const auto& Prefix : Prefixes)
    if (EndsWith(Text, Prefix.Prefix) && Text.size() > std::string_view(Prefix.Prefix).size()) {
      const std::string_view Rest = Trimmed(Text.substr(0, Text.size() - std::string_view(Prefix.Prefix).size()));
      const char Before = Rest.empty() ? ' ' : Rest.back();
      // A prefix is taken only after a number, a closing parenthesis or a separator: "2 ms"
      // becomes "2" with 1e-3, giving 0.002.
      if ((Before >= '0' && Before <= '9') || Before == ')' || Before == '.' || Before == ',') {
        Text = Rest;
        Unit = Prefix.Factor;
      }
      // Only the first matching suffix is tried, even when it is not taken.
      break;
    }
  return NumberFromText(Text, LocaleSeparators, nullptr, -1e30L, 0, 1e30L) * Unit;
}
