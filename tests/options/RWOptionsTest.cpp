// The two-way value operations: what each one stores, what it loads (also from hand-edited
// texts), what a missing key leaves, and the registration of load/store handlers.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "services/FileFixture.h"
#include "numeric/DParser.h"
#include "numeric/OutputFormat.h"
#include "options/DIniFile.h"

namespace {

class RWOptionsTest : public FileFixture {
protected:
  // The object is built on a path under the fixture's Root, so values come only from what the
  // tests write.
  RWOptionsTest() : Ini(Root + "home/Lintavo.ini") {}
  // The stored text of a key of section S, "-" when missing.
  std::string Stored(const std::string& Key) { return Ini.ReadString("S", Key, "-"); }
  TDIniFile Ini;
};

// Every value operation stores its value and loads it back into a variable that held another.
TEST_F(RWOptionsTest, EveryValueOperationStoresItsTextAndLoadsItBack) {
  bool B = true;
  // ByteBool starts at 7 to show that a byte-sized true is stored as 1; the integer values sit at
  // or near the limits of their types.
  uint8_t ByteBool = 7, U8 = 200;
  int8_t I8 = -100;
  int16_t I16 = -30000;
  uint16_t U16 = 65535;
  int32_t I32 = -2000000000;
  uint32_t U32 = 4000000000u;
  int64_t I64 = INT64_MIN;
  float F = 0.5f;
  double D = 1.25, Date = EncodeDate(2026, 12, 15), Time = 0.75, DateTime = EncodeDate(2026, 1, 2) + 0.5;
  long double E = -1e-3L;
  std::string S = "a=b ", Name = "/home/u/Log.dat", Multi = "line 1\nline\t2\\ \xC3\xA4";
  TIniPoint P{10, -20};
  TWindowState State = wsMaximized;
  // The same lambda stores (true) and loads (false), the way a registered handler does, so both
  // directions use the same keys.
  auto RWAllValues = [&](bool Save) {
    Ini.RWBool("S", "B", B, Save);
    Ini.RWBool("S", "ByteBool", ByteBool, Save);
    Ini.RWNum("S", "U8", U8, Save);
    Ini.RWNum("S", "I8", I8, Save);
    Ini.RWNum("S", "I16", I16, Save);
    Ini.RWNum("S", "U16", U16, Save);
    Ini.RWNum("S", "I32", I32, Save);
    Ini.RWNum("S", "U32", U32, Save);
    Ini.RWNum("S", "I64", I64, Save);
    Ini.RWNum("S", "F", F, Save);
    Ini.RWNum("S", "D", D, Save);
    Ini.RWNum("S", "E", E, Save);
    Ini.RWDate("S", "Date", Date, Save);
    Ini.RWTime("S", "Time", Time, Save);
    Ini.RWDateTime("S", "DateTime", DateTime, Save);
    Ini.RWString("S", "Text", S, Save);
    Ini.RWFileName("S", "Name", Name, Save);
    Ini.RWMultilineString("S", "Multi", Multi, Save);
    Ini.RWPoint("S", "P", P, Save);
    Ini.RWEnum("S", WindowStateInfo, State, Save);
  };
  RWAllValues(true);
  // ByteBool 7 is stored as "1". The multiline text escapes newline as \n, tab as \t and a
  // backslash as \\, and keeps the rest. A point is stored as "x;y", and the enum is stored by its
  // name under the key that WindowStateInfo supplies.
  const std::vector<std::pair<std::string, std::string>> Texts = {
      {"B", "1"}, {"ByteBool", "1"}, {"U8", "200"}, {"I8", "-100"}, {"I16", "-30000"}, {"U16", "65535"},
      {"I32", "-2000000000"}, {"U32", "4000000000"}, {"I64", "-9223372036854775808"}, {"F", "0.5"},
      {"D", "1.25"}, {"E", "-0.001"}, {"Date", "2026-12-15"}, {"Time", "18:00:00"},
      {"DateTime", "2026-01-02 12:00:00"}, {"Text", "a=b "}, {"Name", "/home/u/Log.dat"},
      {"Multi", "line 1\\nline\\t2\\\\ \xC3\xA4"}, {"P", "10;-20"}, {"WindowState", "wsMaximized"}};
  for (const auto& [Key, Text] : Texts) EXPECT_EQ(Stored(Key), Text) << Key;

  // Everything is reset so that the load below has to set every variable.
  B = false, ByteBool = 0, U8 = 0, I8 = 0, I16 = 0, U16 = 0, I32 = 0, U32 = 0, I64 = 0, F = 0, D = 0, E = 0;
  Date = Time = DateTime = 0, S = Name = Multi = "", P = {}, State = wsNormal;
  RWAllValues(false);
  EXPECT_TRUE(B);
  EXPECT_EQ(ByteBool, 255) << "a byte-sized true is 255";
  EXPECT_EQ(U8, 200);
  EXPECT_EQ(I8, -100);
  EXPECT_EQ(I16, -30000);
  EXPECT_EQ(U16, 65535);
  EXPECT_EQ(I32, -2000000000);
  EXPECT_EQ(U32, 4000000000u);
  EXPECT_EQ(I64, INT64_MIN);
  EXPECT_EQ(F, 0.5f);
  EXPECT_EQ(D, 1.25);
  EXPECT_EQ(E, -1e-3L);
  EXPECT_EQ(Date, EncodeDate(2026, 12, 15));
  EXPECT_EQ(Time, 0.75);
  EXPECT_EQ(DateTime, EncodeDate(2026, 1, 2) + 0.5);
  EXPECT_EQ(S, "a=b ");
  EXPECT_EQ(Name, "/home/u/Log.dat");
  // The escapes are undone on load.
  EXPECT_EQ(Multi, "line 1\nline\t2\\ \xC3\xA4");
  EXPECT_EQ(P, (TIniPoint{10, -20}));
  EXPECT_EQ(State, wsMaximized);
}

// A double or single is written as the shortest text that reads back to the same value, not with
// the binary digits its extended copy has beyond its precision.
TEST_F(RWOptionsTest, FloatingPointValuesAreWrittenAsTheirShortestText) {
  // Plain notation is used down to 7.215e-9, with its zeros written out; -2.5e300 needs exponent
  // form.
  const std::vector<std::pair<double, std::string>> Doubles = {
      {1e-6, "0.000001"}, {0.1, "0.1"}, {1.2, "1.2"}, {7.215e-9, "0.000000007215"}, {-2.5e300, "-2.5e+300"}};
  for (const auto& [Value, Text] : Doubles) {
    double Saved = Value, Loaded = 0;
    Ini.RWNum("S", "d", Saved, true);
    EXPECT_EQ(Stored("d"), Text);
    Ini.RWNum("S", "d", Loaded, false);
    EXPECT_EQ(Loaded, Value) << Text;
  }
  float Single = 0.1f, Loaded = 0;
  Ini.RWNum("S", "f", Single, true);
  // The float is written from its own precision, so 0.1f gives "0.1".
  EXPECT_EQ(Stored("f"), "0.1");
  Ini.RWNum("S", "f", Loaded, false);
  EXPECT_EQ(Loaded, 0.1f);
}

TEST_F(RWOptionsTest, MissingKeysLeaveTheValuesAloneButAMultilineTextBecomesEmpty) {
  bool B = true;
  int8_t I8 = -5;
  uint32_t U32 = 7;
  double D = 2.5, Date = 45000;
  std::string S = "kept", Multi = "dropped";
  TIniPoint P{3, 4};
  TWindowState State = wsMinimized;
  Ini.RWBool("S", "B", B, false);
  Ini.RWNum("S", "I8", I8, false);
  Ini.RWNum("S", "U32", U32, false);
  Ini.RWNum("S", "D", D, false);
  Ini.RWDate("S", "Date", Date, false);
  Ini.RWString("S", "S", S, false);
  Ini.RWPoint("S", "P", P, false);
  Ini.RWEnum("S", WindowStateInfo, State, false);
  // Unlike the other operations, the multiline form empties its variable when the key is missing.
  Ini.RWMultilineString("S", "Multi", Multi, false);
  EXPECT_TRUE(B);
  EXPECT_EQ(I8, -5);
  EXPECT_EQ(U32, 7u);
  EXPECT_EQ(D, 2.5);
  EXPECT_EQ(Date, 45000);
  EXPECT_EQ(S, "kept");
  EXPECT_EQ(P, (TIniPoint{3, 4}));
  EXPECT_EQ(State, wsMinimized);
  EXPECT_EQ(Multi, "");
}

TEST_F(RWOptionsTest, NarrowIntegersKeepTheLowOrderBitsOfWhatIsStored) {
  Ini.WriteString("S", "n", "300");
  int8_t I8 = 0;
  uint8_t U8 = 0;
  Ini.RWNum("S", "n", I8, false);
  Ini.RWNum("S", "n", U8, false);
  // Only the low 8 bits are kept: 300 - 256 = 44, for both signed and unsigned.
  EXPECT_EQ(I8, 44);
  EXPECT_EQ(U8, 44);
  Ini.WriteString("S", "n", "70000");
  int16_t I16 = 0;
  Ini.RWNum("S", "n", I16, false);
  // 70000 - 65536 = 4464.
  EXPECT_EQ(I16, 4464);
  Ini.WriteString("S", "n", "-1");
  uint32_t U32 = 0;
  Ini.RWNum("S", "n", U32, false);
  // -1 wraps to 2^32 - 1.
  EXPECT_EQ(U32, 4294967295u);
}

TEST_F(RWOptionsTest, EnumerationsAreReadByNameInAnyCaseOrByNumber) {
  const std::vector<std::pair<std::string, uint8_t>> Cases = {
      {"wsMaximized", wsMaximized}, {"WSMAXIMIZED", wsMaximized}, {"2", wsMaximized},
      {"1,0", 10}, {"maxi", wsMinimized}, {"", wsMinimized}, {" 2", wsMinimized}};
  for (const auto& [Text, Expected] : Cases) {
    Ini.WriteString("S", "WindowState", Text);
    uint8_t State = wsMinimized;
    Ini.RWEnum("S", WindowStateInfo, State, false);
    EXPECT_EQ(State, Expected) << Text;
  }
  uint8_t OutOfRange = 10;
  // Saving a value that has no name stores it as its number.
  Ini.RWEnum("S", WindowStateInfo, OutOfRange, true);
  EXPECT_EQ(Stored("WindowState"), "10") << "a value without a name is stored as its number";
}

TEST_F(RWOptionsTest, PointsAreReadLeniently) {
  const std::vector<std::pair<std::string, TIniPoint>> Cases = {
      {"10;-20", {10, -20}}, {"7", {7, 0}}, {" 5 ; 6x", {5, 6}}, {"5;+-6", {5, -6}}, {"a;b", {0, 0}}};
  for (const auto& [Text, Expected] : Cases) {
    Ini.WriteString("S", "P", Text);
    TIniPoint P{1, 1};
    Ini.RWPoint("S", "P", P, false);
    EXPECT_EQ(P, Expected) << Text;
  }
}

TEST_F(RWOptionsTest, ValueReturningFormsGiveTheStoredValueOrTheDefault) {
  // In the F forms, the third argument is saved when Save is true, and the fourth is the default
  // returned when the key is missing. A save returns the value it saved.
  EXPECT_EQ(Ini.RWStringF("S", "s", "saved", "default", false), "default");
  EXPECT_EQ(Ini.RWSGF("S", "i", 5, 9, false), 9);
  EXPECT_TRUE(Ini.RWBGF("S", "b", false, true, false));
  EXPECT_EQ(Ini.RWFGF("S", "f", 1.5L, 2.5L, false), 2.5L);
  EXPECT_EQ(Ini.RWStringF("S", "s", "saved", "default", true), "saved");
  EXPECT_EQ(Ini.RWSGF("S", "i", 5, 9, true), 5);
  EXPECT_FALSE(Ini.RWBGF("S", "b", false, true, true));
  EXPECT_EQ(Ini.RWFGF("S", "f", 1.5L, 2.5L, true), 1.5L);
  // After the saves, loads return the stored values and ignore the value argument.
  EXPECT_EQ(Ini.RWStringF("S", "s", "", "default", false), "saved");
  EXPECT_EQ(Ini.RWSGF("S", "i", 0, 9, false), 5);
  EXPECT_FALSE(Ini.RWBGF("S", "b", true, true, false));
  EXPECT_EQ(Ini.RWFGF("S", "f", 0, 2.5L, false), 1.5L);
  Ini.WriteString("S", "f", "1/0");
  // An expression the reader refuses throws EConvertError out of RWFGF, and the default is not
  // returned.
  EXPECT_THROW(Ini.RWFGF("S", "f", 0, 2.5L, false), EConvertError) << "a refused number reaches the caller";
}

TEST_F(RWOptionsTest, StringListsDropStaleLinesAndReplaceTheListOnLoading) {
  std::vector<std::string> Lines{"a", "b", "c", "d", "e"};
  // Lines are stored as LineCount and zero-based keys Line0, Line1 and so on.
  Ini.RWStrings("S", Lines, true);
  Lines = {"x", "", "z"};
  // Storing a shorter list removes the keys Line3 and Line4 left over from the five-line one.
  Ini.RWStrings("S", Lines, true);
  EXPECT_EQ(Stored("LineCount"), "3");
  EXPECT_EQ(Stored("Line2"), "z");
  EXPECT_EQ(Stored("Line3"), "-");
  EXPECT_EQ(Stored("Line4"), "-");
  std::vector<std::string> Loaded{"default"};
  // Loading replaces the list with the stored lines, so loading twice gives the same three.
  Ini.RWStrings("S", Loaded, false);
  EXPECT_EQ(Loaded, Lines) << "reloading never doubles the list";
  Ini.RWStrings("S", Loaded, false);
  EXPECT_EQ(Loaded, Lines);

  std::vector<std::string> Untouched{"default"};
  // A missing section leaves the list as it was.
  Ini.RWStrings("Missing", Untouched, false);
  EXPECT_EQ(Untouched, std::vector<std::string>{"default"});
  // The count is bounded by the keys the section actually has (LineCount plus three lines), so a
  // huge value does not read millions of lines.
  Ini.WriteString("S", "LineCount", "2000000000");  // damaged: no more lines than keys
  Ini.RWStrings("S", Loaded, false);
  EXPECT_LE(Loaded.size(), 5u);
  EXPECT_EQ(Loaded[2], "z");
}

TEST_F(RWOptionsTest, FileNameListsAreCountedAndNumbered) {
  std::vector<std::string> Names{"/a/one.dat", "/b/two.dat"};
  // Stored as Count and zero-based numbered keys, so "1" holds the second name.
  Ini.RWFileNames("Recent", "unused", Names, true);
  EXPECT_EQ(Ini.ReadString("Recent", "Count", ""), "2");
  EXPECT_EQ(Ini.ReadString("Recent", "1", ""), "/b/two.dat");
  std::vector<std::string> Loaded{"stale", "stale", "stale"};
  Ini.RWFileNames("Recent", "unused", Loaded, false);
  EXPECT_EQ(Loaded, Names);
  // Unlike RWStrings, a missing section empties the list.
  Ini.RWFileNames("Missing", "unused", Loaded, false);
  EXPECT_TRUE(Loaded.empty()) << "nothing stored is an empty list";
  Ini.WriteString("Recent", "Count", "-3");
  // A negative count gives an empty list.
  Ini.RWFileNames("Recent", "unused", Loaded, false);
  EXPECT_TRUE(Loaded.empty());
}

TEST_F(RWOptionsTest, RegisteringLoadsAtOnceAndUnregisteringStoresOnceMore) {
  int Value = 0, OtherValue = 0;
  Ini.WriteNum("S", "v", int32_t(42));
  std::vector<std::string> Calls;
  int Owner = 0, OtherOwner = 0;
  const TRWOptions Handler{&Owner, [&](bool Save) {
                             Calls.push_back(Save ? "save" : "load");
                             Ini.RWNum("S", "v", Value, Save);
                           }};
  const TRWOptions Other{&OtherOwner, [&](bool Save) { Ini.RWNum("S", "w", OtherValue, Save); }};
  // RegisterRW calls the handler at once with Save false, so Value becomes 42, and then adds the
  // entry to RWList.
  Ini.RegisterRW(Handler);
  Ini.RegisterRW(Other);
  Ini.RegisterRW({&Owner, nullptr});  // no handler: ignored
  EXPECT_EQ(Value, 42) << "loaded at registration";
  ASSERT_EQ(Ini.RWList.size(), 2u);
  Value = 43;
  // UnregisterRW calls the handler once more with Save true, which stores 43, and removes the
  // entry whose Key matches.
  Ini.UnregisterRW(Handler);
  EXPECT_EQ(Calls, (std::vector<std::string>{"load", "save"}));
  EXPECT_EQ(Stored("v"), "43");
  ASSERT_EQ(Ini.RWList.size(), 1u);
  EXPECT_EQ(Ini.RWList[0].Key, &OtherOwner) << "the entry of the same key went, not another";

  int Never = 0;
  bool Stored = false;
  // A handler that was never registered is still called with Save true on unregistering.
  Ini.UnregisterRW({&Never, [&](bool Save) { Stored = Save; }});
  EXPECT_TRUE(Stored) << "a handler never registered still stores";
  EXPECT_EQ(Ini.RWList.size(), 1u) << "and removes nothing";

  std::vector<std::string> Lines;
  // The search text matches both "RegisterRW " and "UnregisterRW " at debug level: two
  // registrations and two unregistrations.
  for (const auto& [Line, Level] : Log.Lines)
    if (Line.find("egisterRW ") != std::string::npos && Level == mlDebug) Lines.push_back(Line);
  ASSERT_EQ(Lines.size(), 4u);
  EXPECT_EQ(Lines[0].rfind("RegisterRW ", 0), 0u);
  // substr(11) cuts off "RegisterRW ", leaving the number that the same handler's unregistration
  // must repeat; the two registrations get different lines.
  EXPECT_EQ(Lines[2], "UnregisterRW " + Lines[0].substr(11)) << "the same number both ways";
  EXPECT_NE(Lines[0], Lines[1]);
}

}  // namespace
