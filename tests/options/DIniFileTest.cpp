// The options file: its format byte for byte, the model's order and duplicates, lazy loading,
// saving only changed content, and the typed values with their lenient readers.

#include "options/DIniFile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "services/FileFixture.h"
#include "services/Unprivileged.h"
#include "numeric/DParser.h"
#include "numeric/ProcessLocale.h"
#include "options/IniTextForms.h"
#include "numeric/OutputFormat.h"

namespace {

// Saved files start with this byte order mark; every expected file text below is built from it,
// followed by the line end that comes before the first section header.
const std::string Bom = "\xEF\xBB\xBF";

// Root, Put, Read, FileExists, Messages, SetPaths and Log come from FileFixture; Ini holds the
// object that Given builds, so the reference Given returns stays valid until the next Given call.
class DIniFileTest : public FileFixture {
protected:
  // All tests here use this one path under the fixture's Root, so Given overwrites whatever an
  // earlier call put there.
  std::string Name() const { return Root + "home/Lintavo.ini"; }
  // A file of the given content, and an options object on it.
  TDIniFile& Given(const std::string& Content) {
    Put(Name(), Content);
    // Assigning the new object destroys the one an earlier Given built. A destroyed model that was
    // changed saves itself (see DestroySavesOnlyAChangedModel), so a test that calls Given twice
    // must leave the first object unchanged.
    Ini = std::make_unique<TDIniFile>(Name());
    return *Ini;
  }
  // Returns the modification time in nanoseconds, computed as seconds * 1000000000 + nanoseconds;
  // utimensat to 1000 s gives 1000000000000. The stat result is not checked: a missing file leaves
  // Info zeroed and gives 0.
  static int64_t WriteTime(const std::string& File) {
    struct stat Info{};
    stat(File.c_str(), &Info);
    return int64_t(Info.st_mtim.tv_sec) * 1000000000 + Info.st_mtim.tv_nsec;
  }
  std::unique_ptr<TDIniFile> Ini;
};

// Each section header is preceded by an empty line, the first one too (the CRLF right after the
// mark). Keys are written as name=value with CRLF line ends, and an empty string is kept as "y=".
TEST_F(DIniFileTest, SavedModelIsExactlyTheDocumentedLines) {
  TDIniFile File(Name());
  File.WriteNum("A", "x", int32_t(1));
  File.WriteString("A", "y", "");
  File.WriteNum("B", "z", int32_t(2));
  ASSERT_TRUE(File.Save());
  EXPECT_EQ(Read(Name()), Bom + "\r\n[A]\r\nx=1\r\ny=\r\n\r\n[B]\r\nz=2\r\n");
  EXPECT_TRUE(File.FileSaved());
}

// With no sections at all, the saved text is still the mark and the one CRLF that would precede a
// first header.
TEST_F(DIniFileTest, EmptyModelIsOneLineEnd) {
  TDIniFile File(Name());
  ASSERT_TRUE(File.Save());
  EXPECT_EQ(Read(Name()), Bom + "\r\n");
}

TEST_F(DIniFileTest, WrittenFileRoundTripsByteForByte) {
  // Content the reader must keep exactly: spaces around '=' and inside names, a comment line, a
  // leading blank, a key with an empty value, a second '=', a lower-case section and a repeated
  // [Main].
  const std::string Content =
      Bom + "\r\n[Main]\r\nKey = Value \r\n;comment=1\r\n lead=x\r\nnoequals=\r\na=b=c\r\n\r\n[main]\r\n"
            "K=\xC3\xA4\xE2\x82\xAC\r\n\r\n[Main]\r\nKey=second\r\n";
  TDIniFile& File = Given(Content);
  // Only the first '=' splits a line. The key name keeps its trailing space and the value keeps
  // its spaces on both sides.
  EXPECT_EQ(File.ReadString("Main", "Key ", "-"), " Value ");
  EXPECT_EQ(File.ReadString("Main", "noequals", "-"), "");
  EXPECT_EQ(File.ReadString("Main", "a", "-"), "b=c");
  // The lower-case section is kept as a section of its own, and its multi-byte value comes back
  // byte for byte.
  EXPECT_EQ(File.ReadString("main", "K", "-"), "\xC3\xA4\xE2\x82\xAC");
  EXPECT_EQ(File.ReadString("Main", "Key", "-"), "-") << "names are never trimmed";
  File.WriteString("Main", "Key ", " Value ");  // an equal value still counts as a change
  ASSERT_TRUE(File.Save());
  EXPECT_EQ(Read(Name()), Content);
}

TEST_F(DIniFileTest, ReadingAcceptsEveryLineEndAndMendsTheFormat) {
  // Mixes LF, a lone CR and CRLF, adds a key before any section and an unclosed "[A" header, and
  // ends with "bare", which has neither '=' nor a line end.
  TDIniFile& File = Given("before=1\n[A\rx=1\n\n\r\n[B]\r\ny=2\r\nbare");
  EXPECT_EQ(File.SectionCount(), 2);
  // "[A" without its closing bracket still opens section A.
  EXPECT_EQ(File.GetSectionName(0), "A");
  EXPECT_EQ(File.ReadString("A", "x", ""), "1");
  EXPECT_FALSE(File.ValueExists("A", "before")) << "lines before the first section are dropped";
  ASSERT_TRUE(File.Save());
  // Saving mends the format: CRLF throughout, one blank line before each header, the blank lines
  // inside A dropped, and "bare" written as a key with an empty value.
  EXPECT_EQ(Read(Name()), Bom + "\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\nbare=\r\n");
}

TEST_F(DIniFileTest, FileWithoutByteOrderMarkIsUtf8WhenValidElseLatin1) {
  // A file without a mark whose bytes are not valid UTF-8 is read as Latin-1 and converted, so the
  // one byte comes back as two.
  TDIniFile& File = Given("[A]\r\nx=\xE4\r\n");
  EXPECT_EQ(File.ReadString("A", "x", ""), "\xC3\xA4");
  // Valid UTF-8 without a mark is kept as it is. Saving adds the mark, leaves the multi-byte
  // values untouched and appends n at the end of its section.
  TDIniFile& Edited = Given("[A]\r\nR=22 \xCE\xA9\r\nU=\xE2\x82\xAC 5\r\n");  // as an editor writes it
  EXPECT_EQ(Edited.ReadString("A", "R", ""), "22 \xCE\xA9");
  Edited.WriteString("A", "n", "1");
  ASSERT_TRUE(Edited.Save());
  EXPECT_EQ(Read(Name()), Bom + "\r\n[A]\r\nR=22 \xCE\xA9\r\nU=\xE2\x82\xAC 5\r\nn=1\r\n");
}

TEST_F(DIniFileTest, DuplicatesAreKeptLookupsFindTheFirst) {
  TDIniFile& File = Given("[A]\r\nx=1\r\nx=2\r\n[A]\r\nx=3\r\n");
  EXPECT_EQ(File.ReadString("A", "x", ""), "1");
  // Only the first x of the first A changes here; that section is deleted on the next line.
  File.WriteString("A", "x", "9");
  // Only the first section named A goes; the later [A], holding x=3, takes its place.
  File.DeleteSection("A");
  EXPECT_EQ(File.ReadString("A", "x", ""), "3") << "the second section moved up";
  // AddSection appends another A even though one exists. DeleteValue then removes x=3 from the
  // first A, which leaves two empty sections.
  File.AddSection("A");
  File.DeleteValue("A", "x");
  ASSERT_TRUE(File.Save());
  EXPECT_EQ(Read(Name()), Bom + "\r\n[A]\r\n\r\n[A]\r\n");
  std::vector<std::string> Items{"stale"};
  // ReadSection clears the list before filling it, so a missing section yields an empty list and
  // not stale items.
  File.ReadSection("missing", Items);
  EXPECT_TRUE(Items.empty());
}

TEST_F(DIniFileTest, NewSectionsAndKeysGoToTheEndInOrder) {
  TDIniFile& File = Given("[B]\r\nk=1\r\n");
  // A new section is appended after the existing ones. New keys are appended at the end of their
  // own section, so y follows z in A and a follows k in B.
  File.WriteString("A", "z", "1");
  File.WriteString("B", "a", "2");
  File.WriteString("A", "y", "3");
  std::vector<std::string> Items;
  File.ReadSection("B", Items);
  EXPECT_EQ(Items, (std::vector<std::string>{"k=1", "a=2"}));
  // EmptySection removes the keys but keeps the header. FileText has no mark and starts with the
  // CRLF that comes before the first header.
  File.EmptySection("B");
  EXPECT_EQ(File.FileText(), "\r\n[B]\r\n\r\n[A]\r\nz=1\r\ny=3\r\n");
}

// A pasted line break must not start a new key or section: every later key would be lost.
TEST_F(DIniFileTest, NoWrittenTextBreaksTheFilesLines) {
  // Control codes 0 to 31, DEL, then a CR LF pair.
  std::string Controls;
  for (int Code = 0; Code < 32; ++Code) Controls += char(Code);
  Controls += "\x7F\r\n";
  std::string Kept = Controls;  // each line break as a blank
  // The lone LF (10) and the lone CR (13) each become a blank, and the CR LF pair at the end
  // becomes a single blank; tab, DEL and the other control codes are kept.
  Kept[10] = Kept[13] = ' ';
  Kept.replace(Kept.size() - 2, 2, " ");
  {
    TDIniFile File(Name());
    // Unmended, "[Junk" would open a section, and Interrupt would be read from there instead of
    // from Options.
    File.WriteString("Options", "GR", "13.5\n[Junk");
    File.WriteString("Options", "Every", Controls);
    std::string FileName = "/tmp/a\r\nb=c";
    // Stores FileName; a CR LF in the name is mended like any other text, so "/tmp/a\r\nb=c"
    // becomes "/tmp/a b=c".
    File.RWFileName("Probe", "FileName", FileName, true);
    // Section and key names are mended the same way, so they read back as "Sec tion" and "Ke y".
    File.WriteString("Sec\ntion", "Ke\ny", "v");
    File.WriteString("Options", "Interrupt", "25");
    EXPECT_EQ(File.ReadString("Options", "Every", ""), Kept) << "the model holds what the file will";
    ASSERT_TRUE(File.Save());
  }
  // A fresh object reads the saved file, so these checks test what reached the disk and not only
  // the model.
  TDIniFile File(Name());
  std::vector<std::string> Sections;
  for (int32_t I = 0; I < File.SectionCount(); ++I) Sections.push_back(File.GetSectionName(I));
  // Only three sections: none of the written texts opened a section of its own.
  EXPECT_EQ(Sections, (std::vector<std::string>{"Options", "Probe", "Sec tion"}));
  EXPECT_EQ(File.ReadString("Options", "GR", ""), "13.5 [Junk");
  EXPECT_EQ(File.ReadString("Options", "Every", ""), Kept);
  EXPECT_EQ(File.ReadString("Options", "Interrupt", ""), "25");
  EXPECT_EQ(File.ReadString("Probe", "FileName", ""), "/tmp/a b=c");
  EXPECT_EQ(File.ReadString("Sec tion", "Ke y", ""), "v");
}

TEST_F(DIniFileTest, FileIsReadOnFirstUseNotAtCreation) {
  // The constructor does not read the file, so the content Put afterwards is what the first lookup
  // sees.
  TDIniFile File(Name());
  Put(Name(), "[A]\r\nx=late\r\n");
  EXPECT_TRUE(File.FileSaved());
  EXPECT_EQ(File.ReadString("A", "x", ""), "late");
}

TEST_F(DIniFileTest, UnchangedSaveLeavesTheFileUntouched) {
  TDIniFile& File = Given(Bom + "\r\n[A]\r\nx=1\r\n");
  // Rewrites the value the file already holds.
  File.WriteString("A", "x", "1");
  const int64_t Before = WriteTime(Name());
  // The access time is left as it is (UTIME_OMIT) and the modification time is set to 1000 s; the
  // ASSERT_NE below makes sure that time differs from the one the file had.
  struct timespec Times[2] = {{0, UTIME_OMIT}, {1000, 0}};  // an old time that a rewrite would change
  utimensat(AT_FDCWD, Name().c_str(), Times, 0);
  ASSERT_NE(WriteTime(Name()), Before);
  ASSERT_TRUE(File.Save());
  ASSERT_TRUE(File.Save());
  // Neither save rewrote the file, because its content matches the model.
  EXPECT_EQ(WriteTime(Name()), int64_t(1000) * 1000000000);
  File.WriteString("A", "x", "2");
  ASSERT_TRUE(File.Save());
  EXPECT_NE(WriteTime(Name()), int64_t(1000) * 1000000000);
}

TEST_F(DIniFileTest, DestroySavesOnlyAChangedModel) {
  {
    TDIniFile File(Name());
    // Reading alone creates neither a change nor a file.
    File.ReadString("A", "x", "");
  }
  EXPECT_FALSE(FileExists(Name())) << "nothing changed, nothing written";
  {
    TDIniFile File(Name());
    // A changed model is saved when it is destroyed; true is stored as "1".
    File.WriteBool("A", "x", true);
  }
  EXPECT_EQ(Read(Name()), Bom + "\r\n[A]\r\nx=1\r\n");
}

// The file is the user's: one that cannot be read is reported once, the run goes on with the
// defaults, and the file is never written over; a write-protected one is left alone with one
// message at the end. Run as an ordinary user, so that root's rights do not hide the failure.
TEST_F(DIniFileTest, AFileThatCannotBeReadOrWrittenIsLeftAsItIs) {
  const std::string Content = Bom + "\r\n[A]\r\nx=1\r\n";
  // Mode 0 makes the file unreadable; 0444 makes it readable but write-protected.
  for (const mode_t Mode : {mode_t(0), mode_t(0444)}) {
    Put(Name(), Content);
    chmod(Name().c_str(), Mode);
    // The folders are opened to everyone, and tmp gets the sticky bit, so the ordinary user can
    // reach the file and use its own temporary folder.
    for (const std::string& Folder : {Root, Root + "home"}) chmod(Folder.c_str(), 0777);
    chmod((Root + "tmp").c_str(), 01777);
    EXPECT_TRUE(RunUnprivileged([&] {
      SetPaths();  // this user's own temporary folder
      {
        TDIniFile File(Name());
        for (int Lookup = 0; Lookup < 20; ++Lookup) File.ReadString("A", "y", "");
        // An unreadable file gives the default, a write-protected one its stored value.
        EXPECT_EQ(File.ReadString("A", "x", "d"), Mode == 0 ? "d" : "1");
        EXPECT_EQ(Messages().size(), Mode == 0 ? 1u : 0u) << "one report, not one per lookup";
        File.WriteString("A", "x", "2");
        // Both saves fail, and neither adds a message.
        EXPECT_FALSE(File.Save());
        File.WriteString("A", "x", "3");
        EXPECT_FALSE(File.Save());
      }
      // Destroying the changed model adds one message at the end: the second one for an unreadable
      // file, the first one for a write-protected file.
      ASSERT_EQ(Messages().size(), Mode == 0 ? 2u : 1u);
      EXPECT_NE(Messages().back().find(Mode == 0 ? "could not be read" : "is write-protected"), std::string::npos)
          << Messages().back();
    })) << "mode " << Mode;
    // The test restores read access so it can check that the file kept its original bytes.
    chmod(Name().c_str(), 0600);
    EXPECT_EQ(Read(Name()), Content) << "mode " << Mode;
  }
}

TEST_F(DIniFileTest, AFileThatCouldNotBeReadIsReadByTheNextRun) {
  Put(Name(), "[A]\r\nx=1\r\n");
  chmod(Name().c_str(), 0);
  for (const std::string& Folder : {Root, Root + "home"}) chmod(Folder.c_str(), 0777);
  chmod((Root + "tmp").c_str(), 01777);
  EXPECT_TRUE(RunUnprivileged([&] {
    SetPaths();
    TDIniFile File(Name());
    EXPECT_EQ(File.ReadString("A", "x", "d"), "d");
    // The failed save does not replace the unreadable file with defaults, so the next run below
    // still finds x=1.
    EXPECT_FALSE(File.Save());
  }));
  chmod(Name().c_str(), 0644);
  TDIniFile File(Name());
  EXPECT_EQ(File.ReadString("A", "x", "d"), "1");
}

// A file the user write-protected to keep its settings is not worth a warning at every end: only
// when this run has settings that could not be stored.
TEST_F(DIniFileTest, AWriteProtectedFileIsMentionedAtTheEndOnlyWhenSomethingIsLost) {
  const std::string Content = Bom + "\r\n[A]\r\nx=1\r\n";
  Put(Name(), Content);
  chmod(Name().c_str(), 0444);
  {
    TDIniFile File(Name());
    // The stored value equals the file's value, so the model holds nothing that could be lost.
    File.WriteString("A", "x", File.ReadString("A", "x", ""));  // as every handler stores at the end
    File.Save();
  }
  // The front() in the failure text is only evaluated when the vector is not empty, because the
  // check has failed.
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  chmod(Name().c_str(), 0600);
  EXPECT_EQ(Read(Name()), Content);
}

TEST_F(DIniFileTest, ChangingTheFileNameReloadsEveryHandler) {
  Put(Name(), "[A]\r\nx=1\r\n");
  Put(Root + "home/Other.ini", "[A]\r\nx=2\r\n");
  TDIniFile File(Name());
  std::vector<std::string> Seen;
  // Each RWList entry is a key and a handler that takes Save; here the key is nullptr.
  File.RWList.push_back({nullptr, [&](bool Save) { Seen.push_back((Save ? "save " : "load ") + File.ReadString("A", "x", "")); }});
  File.RWList.push_back({nullptr, [&](bool Save) { Seen.push_back(Save ? "save2" : "load2"); }});
  // SetFileName loads the other file, then calls every handler in list order with Save false; the
  // first handler already sees x=2 from Other.ini.
  File.SetFileName(Root + "home/Other.ini");
  EXPECT_EQ(Seen, (std::vector<std::string>{"load 2", "load2"}));
  // RWAll(true) calls the same handlers with Save true, so two more entries are added to Seen.
  File.RWAll(true);
  EXPECT_EQ(Seen.size(), 4u);
  EXPECT_EQ(Seen[2], "save 2");
}

TEST_F(DIniFileTest, ReadStringOfAnEmptyValueIsEmptyNotTheDefault) {
  TDIniFile& File = Given("[A]\r\nx=\r\n");
  // Only a missing key gives the default; a key stored with an empty value reads as "".
  EXPECT_EQ(File.ReadString("A", "x", "d"), "");
  EXPECT_EQ(File.ReadString("A", "y", "d"), "d");
}

TEST_F(DIniFileTest, IntegersAreReadLeniently) {
  // a has a comma, b trailing letters, c no digits, d and e several signs, f nothing, and g to j
  // values beyond the range of the target type.
  TDIniFile& File = Given("[N]\r\na=1,000\r\nb=12abc\r\nc=abc\r\nd=--5\r\ne=  -+-7\r\nf=\r\n"
                          "g=99999999999\r\nh=-99999999999\r\ni=-9223372036854775808\r\nj=99999999999999999999\r\n");
  const struct {
    const char* Key;
    int32_t Expected;
  } Cases[] = {{"a", 1000}, {"b", 12}, {"c", 0}, {"d", 5}, {"e", 7}, {"f", 42}, {"missing", 42},
               {"g", INT32_MAX}, {"h", INT32_MIN}};
  for (const auto& Case : Cases) EXPECT_EQ(File.ReadNum("N", Case.Key, int32_t(42)), Case.Expected) << Case.Key;
  EXPECT_EQ(File.ReadNum("N", "g", int64_t(0)), 99999999999);
  // The int64 reader keeps INT64_MIN exact and clamps a larger overflow to INT64_MAX.
  EXPECT_EQ(File.ReadNum("N", "i", int64_t(0)), INT64_MIN);
  EXPECT_EQ(File.ReadNum("N", "j", int64_t(0)), INT64_MAX);
  File.WriteNum("N", "k", int64_t(-1234567890123));
  File.WriteNum("N", "l", int32_t(-5));
  EXPECT_EQ(File.ReadString("N", "k", ""), "-1234567890123");
  EXPECT_EQ(File.ReadString("N", "l", ""), "-5");
}

TEST_F(DIniFileTest, BooleansAreNumbers) {
  TDIniFile& File = Given("[B]\r\nword=True\r\ntwo=2\r\nzero=0\r\n");
  // "True" is not a number, so it reads as 0 and gives false; any non-zero number is true, and
  // only a missing key uses the default.
  EXPECT_FALSE(File.ReadBool("B", "word", true));
  EXPECT_TRUE(File.ReadBool("B", "two", false));
  EXPECT_FALSE(File.ReadBool("B", "zero", true));
  EXPECT_TRUE(File.ReadBool("B", "missing", true));
  File.WriteBool("B", "w", false);
  EXPECT_EQ(File.ReadString("B", "w", ""), "0");
}

TEST_F(DIniFileTest, ExtendedNumbersGoThroughNumberEntry) {
  TDIniFile& File = Given("[X]\r\nexpr=2*3+0.5\r\nempty=\r\nbad=1+\r\n");
  // A long double goes through the expression reader, so 2*3+0.5 gives 6.5. Empty and missing keys
  // give the default, and a malformed expression throws EConvertError.
  EXPECT_EQ(File.ReadNum("X", "expr", 0.0L), 6.5L);
  EXPECT_EQ(File.ReadNum("X", "empty", 1.25L), 1.25L);
  EXPECT_EQ(File.ReadNum("X", "missing", 1.25L), 1.25L);
  EXPECT_THROW(File.ReadNum("X", "bad", 0.0L), EConvertError);
  // A relative error of at most 1e-15 over magnitudes from 1e-300 to 1e30; 1.5 is then checked to
  // be written without trailing zeros.
  for (long double Value : {-0.25L, 1.5L, 1e-7L, 123456.0L, 1e30L, -2.5e-300L, 1.234567890123e-15L}) {
    File.WriteNum("X", "v", Value);
    // Beyond the plain form's reach the value is written in exponent form, never as a lost text.
    EXPECT_NEAR(double(File.ReadNum("X", "v", 0.0L) / Value), 1.0, 1e-15) << File.ReadString("X", "v", "");
  }
  File.WriteNum("X", "v", 1.5L);
  EXPECT_EQ(File.ReadString("X", "v", ""), "1.5");
}

TEST_F(DIniFileTest, NumbersHaveOneFormUnderEveryLocale) {
  // The values of the simulated bench, and one beyond the plain form's reach.
  const double Values[] = {11.5, -11.5, 7.215e-9, 0.6, -7.5, 1.5e30, -2.5e-300};
  for (const char* Locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    // Scope is declared before File, so File, which saves itself when changed, is destroyed before
    // the locale is put back.
    TProcessLocale Scope(Locale);
    TDIniFile File(Name());
    for (double Value : Values) {
      File.RWNum("Bench", "v", Value, true);
      const std::string Text = File.ReadString("Bench", "v", "");
      // Even under de_DE and fr_FR, where the C library's decimal sign is a comma, the written
      // text has no comma and reads back to the same double.
      EXPECT_EQ(Text.find(','), std::string::npos) << Locale << ": " << Text;
      double Back = 0;
      File.RWNum("Bench", "v", Back, false);
      EXPECT_EQ(Back, Value) << Locale << ": " << Text;
    }
    File.WriteNum("Bench", "x", 1.5e30L);
    EXPECT_EQ(File.ReadString("Bench", "x", ""), "1.5e+30") << Locale;
    File.WriteString("Bench", "y", "11.5");
    // A point is read as the decimal sign whatever the process locale is.
    EXPECT_EQ(File.ReadNum("Bench", "y", 0.0L), 11.5L) << Locale;
  }
}

TEST_F(DIniFileTest, DatesAndTimesHaveFixedForms) {
  TDIniFile File(Name());
  const double Date = EncodeDate(2010, 12, 24);
  // 13:05:09.25 as a fraction of a day: 47109.25 / 86400.
  const double Time = (13 * 3600 + 5 * 60 + 9 + 0.25) / 86400.0;
  File.WriteDate("T", "d", Date);
  File.WriteTime("T", "t", Time);
  File.WriteTime("T", "whole", 0.5);
  File.WriteDateTime("T", "dt", Date + Time);
  File.WriteDate("T", "zero", 0);
  File.WriteDateTime("T", "dtzero", 0);
  EXPECT_EQ(File.ReadString("T", "d", ""), "2010-12-24");
  // Fractional seconds are written only when present: 0.25 s gives "09.25", and half a day gives
  // "12:00:00".
  EXPECT_EQ(File.ReadString("T", "t", ""), "13:05:09.25");
  EXPECT_EQ(File.ReadString("T", "whole", ""), "12:00:00");
  EXPECT_EQ(File.ReadString("T", "dt", ""), "2010-12-24 13:05:09.25");
  // A zero date is stored as an empty value, and an empty date reads back as the default (7),
  // unlike a missing date-time, which reads as 0.
  EXPECT_EQ(File.ReadString("T", "zero", "-"), "");
  EXPECT_EQ(File.ReadDate("T", "d", 0), Date);
  EXPECT_NEAR(File.ReadTime("T", "t", 0), Time, 1e-9);
  EXPECT_NEAR(File.ReadDateTime("T", "dt", 0), Date + Time, 1e-9);
  EXPECT_EQ(File.ReadDate("T", "zero", 7), 7);
  EXPECT_EQ(File.ReadDateTime("T", "missing", 7), 0) << "a missing date-time reads as 0";
  EXPECT_EQ(File.ReadDateTime("T", "dtzero", 7), 7) << "one stored empty reads as the default";
}

// Read and written again and again, a date-time stays where it is, also before 1899-12-30
// (day 0), where the day and the time of day lie on both sides of the value.
TEST_F(DIniFileTest, DateTimesKeepTheirPlaceAcrossDayZero) {
  TDIniFile File(Name());
  for (const char* Text : {"1800-01-01 12:00:00", "1899-12-29 06:00:00", "1899-12-29 23:59:59.999",
                           "1899-12-30 06:00:00", "1899-12-31 18:00:00", "0001-01-01 00:00:01", "2026-12-16 01:52:17.5"}) {
    File.WriteString("T", "dt", Text);
    // Three load-and-save rounds, so any drift would build up and show in the text.
    for (int Save = 0; Save < 3; ++Save) {
      double Value = 0;
      File.RWDateTime("T", "dt", Value, false);
      File.RWDateTime("T", "dt", Value, true);
    }
    EXPECT_EQ(File.ReadString("T", "dt", ""), Text);
  }
  EXPECT_EQ(IniDateTimeText(EncodeDate(1899, 12, 29) + 0.25), "1899-12-29 06:00:00");
  // The value is taken as one number line: -1.25 is day -2 (1899-12-28) plus 0.75 of a day
  // (18:00). The day is rounded down, not toward zero.
  EXPECT_EQ(IniDateTimeText(-1.25), "1899-12-28 18:00:00");
  EXPECT_EQ(IniTimeText(-1.25), "18:00:00");
  // 0.99999999999 days is 86399.9999991 s; it is shown as 23:59:59.999 and not carried over to
  // 24:00 or the next day.
  EXPECT_EQ(IniTimeText(0.99999999999), "23:59:59.999");
}

// The report names the file, the section and the key that hold the date, also for a date-time.
TEST_F(DIniFileTest, ImpossibleDateIsReportedWithItsPlaceAndReadsAsZero) {
  TDIniFile& File = Given("[T]\r\nd=2010-02-30\r\n[Options]\r\nLastUpdate=2026-02-30 12:00:00\r\nodd=%1-02-30\r\n");
  // An impossible date reads as 0, not as the default 5, and is reported.
  EXPECT_EQ(File.ReadDate("T", "d", 5), 0);
  // In a date-time, only the date part fails: the 12:00 time of day is kept, which gives 0.5.
  EXPECT_EQ(File.ReadDateTime("Options", "LastUpdate", 5), 0.5);
  EXPECT_EQ(File.ReadDate("Options", "odd", 5), 0);
  // Every report names the file in quotes and then the section and the key.
  const std::string In = " in '" + File.FileName() + "', section ";
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Invalid date '2010-02-30'" + In + "'T', key 'd'.",
                                                  "Invalid date '2026-02-30'" + In + "'Options', key 'LastUpdate'.",
                                                  "Invalid date '%1-02-30'" + In + "'Options', key 'odd'."}));
}

}  // namespace
