/*
 * Implements TFile on POSIX file descriptors. Open picks the descriptor's file (a temporary copy
 * for a protected opening, else the named file), reads its size and then writes or detects a
 * byte-order mark; from then on every position is a content position, offset on disk by
 * FFileBegin. Line reads and text writes go through one BufferSize window whose unwritten span
 * SaveBuffer flushes, while block transfers first flush and drop that window. Each disk read or
 * write goes through Transfer, which asks the user about failures and, once a write failure is
 * ignored, stops all writing of that opening. Close flushes, syncs, and then commits a protected
 * copy over the target or deletes it.
 */
#include "services/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "base/ErrorCode.h"
#include "services/Files.h"
#include "base/LogEntry.h"
#include "services/Msg.h"
#include "services/TempCopies.h"
#include "numeric/OutputFormat.h"
#include "numeric/Utf.h"

// Raised by every Transfer call, whether it moved all, part or none of its bytes; the byte totals
// add only what was actually moved.
uint32_t ReadCount = 0, WriteCount = 0;
int64_t ReadBytes = 0, WriteBytes = 0;

// Mode indexes the table unchecked, so it must be one of the four TFileMode values.
const std::string& FileModeNames(TFileMode Mode) {
  static const std::array<std::string, 4> Names = {"Read Only", "Rewrite", "Append", "Read And Write"};
  return Names[Mode];
}

// Entries follow TFileCharset order and Charset indexes them unchecked; the fcAnsi entry holds no
// bytes, so no mark is written for it.
const std::string& ByteOrderMarks(TFileCharset Charset) {
  using namespace std::string_literals;
  static const std::array<std::string, FileCharsetCount> Marks = {
      ""s,                 "\xEF\xBB\xBF"s,     "\xFE\xFF"s,         "\xFF\xFE"s,         "\x00\x00\xFE\xFF"s,
      "\xFF\xFE\x00\x00"s, "\x2B\x2F\x76\x38"s, "\x2B\x2F\x76\x39"s, "\x2B\x2F\x76\x2B"s, "\x2B\x2F\x76\x2F"s,
      "\xF7\x64\x4C"s,     "\xDD\x73\x66\x73"s, "\x0E\xFE\xFF"s,     "\xFB\xEE\x28"s,     "\xFB\xEE\x28\xFF"s,
      "\x84\x31\x95\x33"s};
  return Marks[Charset];
}

namespace {
// lstat looks at the name itself, so a link whose target is gone still counts as existing.
bool Exists(const std::string& Name) {
  struct stat Info;
  return lstat(Name.c_str(), &Info) == 0;
}

// Narrows to Latin-1: a unit below 256 keeps its value, any other becomes '?', so a surrogate pair
// gives two '?'.
std::string Utf16ToAnsi(std::u16string_view Text) {
  std::string Bytes;
  Bytes.reserve(Text.size());
  for (char16_t Unit : Text) Bytes += Unit < 256 ? char(Unit) : '?';
  return Bytes;
}
}  // namespace

// A forced close never commits, so a protected copy left open is deleted rather than replacing its
// target.
TFile::~TFile() {
  if (!Opened()) return;
  ReportWarning("Forcing close of file %1.", {FFileName});
  Close(true, true);
}

// Only the modes that can destroy existing content work through a copy; Append and ReadOnly use
// the file itself.
bool TFile::Protected() const { return Protection && (FMode == fmRewrite || FMode == fmReadAndWrite); }

bool TFile::Open(const std::string& FileName, TFileMode Mode, uint32_t Flags) {
  if (Opened()) {
    ReportWarning("Forcing close file %1.", {FileName});
    Close(true, false);
  }
  // Per-opening state is reset before anything can fail, so no write failure or charset warning
  // carries over from an earlier opening.
  FFileName = FileName;
  FFilePos = 0;
  FFileBegin = 0;
  FFileSize = 0;
  FMode = Mode;
  FWriteFailed = false;
  FCharsetWarned = false;
  EmptyBuffer();
  if (Protected()) {
    if (AppTempDir.empty()) InitPaths();
    FTempFileName = NewTempCopyName();
    // ReadAndWrite must start from the target's content, so an existing target is copied first;
    // Rewrite starts from an empty copy.
    if (Mode == fmReadAndWrite && Exists(AbsoluteName(FileName))) CopyFileEx(AbsoluteName(FileName), FTempFileName, false);
  } else {
    FTempFileName = AbsoluteName(FileName);
  }
  MainLogAdd("Opening for " + FileModeNames(Mode) + " " + FTempFileName +
                 (Protected() ? " for " + AbsoluteName(FileName) : std::string()),
             mlDebug);
  // OpenHandle leaves errno set on failure; with errno 0 there is nothing to report, so Open fails
  // without asking.
  while (!OpenHandle())
    if (errno == 0 || !AskIOErrorRetry(FTempFileName, errno)) {
      if (Protected() && Exists(FTempFileName)) DeleteFileEx(FTempFileName);  // a copy made for ReadAndWrite
      return false;
    }
  if (Flags & FileFlagSequentialScan) posix_fadvise(FHandle, 0, 0, POSIX_FADV_SEQUENTIAL);
  if (!ReadFileSize()) {
    close(FHandle);
    FHandle = -1;
    return false;
  }
  const bool Marks = !(Flags & FileFlagNoByteOrderMark);
  switch (Mode) {
    case fmRewrite:
      // A mark written here goes at disk offset 0, and FFileBegin then moves past it, so content
      // position 0 follows the mark.
      while (ftruncate(FHandle, 0) != 0)
        if (!AskIOErrorRetry(FTempFileName, errno)) break;
      FFileSize = 0;
      if (Marks) WriteByteOrderMark();
      break;
    case fmAppend:
      // Appending to a non-empty file neither writes nor detects a mark: Charset stays as the
      // caller set it, and FFilePos starts at the end, e.g. 100 for a 100-byte file.
      if (FFileSize > 0)
        FFilePos = FFileSize;
      else if (Marks)
        WriteByteOrderMark();
      break;
    default:
      // Only reading modes detect a mark; FileFlagNoBuffering skips detection as well.
      if (Marks && !(Flags & FileFlagNoBuffering)) DetectByteOrderMark();
      break;
  }
  return true;
}

bool TFile::OpenHandle() {
  int Access = O_RDONLY;
  if (FMode == fmRewrite || FMode == fmAppend) Access = O_WRONLY;
  if (FMode == fmReadAndWrite) Access = O_RDWR;
  // Sharing is not enforced on Linux: other programs may open the file as they please.
  // Without blocking: opening a named pipe would otherwise wait for a writer without end.
  FHandle = open(FTempFileName.c_str(), Access | O_CLOEXEC | O_NONBLOCK | (FMode == fmReadOnly ? 0 : O_CREAT), 0666);
  if (FHandle < 0) return false;
  // Blocking is restored once open succeeds, so later reads and writes wait as usual.
  fcntl(FHandle, F_SETFL, fcntl(FHandle, F_GETFL) & ~O_NONBLOCK);
  struct stat Info;
  if (fstat(FHandle, &Info) == 0 && S_ISDIR(Info.st_mode)) {  // a folder opens for reading, but is no file
    close(FHandle);
    FHandle = -1;
    errno = EISDIR;
    return false;
  }
  return true;
}

bool TFile::ReadFileSize() {
  struct stat Info;
  while (fstat(FHandle, &Info) != 0)
    if (!AskRetry(ErrorCodeToText(errno))) return false;
  FFileSize = Info.st_size;
  return true;
}

void TFile::WriteByteOrderMark() {
  const std::string& Mark = ByteOrderMarks(Charset);
  if (Mark.empty()) return;
  // Runs while FFileBegin is still 0, so content position 0 is disk offset 0 and the mark lands at
  // the file's start.
  Transfer(false, const_cast<char*>(Mark.data()), int64_t(Mark.size()), 0);
  FFileBegin = int64_t(Mark.size());
}

void TFile::DetectByteOrderMark() {
  char Head[4] = {' ', ' ', ' ', ' '};  // a shorter file compares against spaces
  // A failed or short pread leaves the padding in place, so at worst no mark matches and
  // DefaultCharset stays.
  const ssize_t Got = pread(FHandle, Head, sizeof Head, 0);
  (void)Got;
  Charset = DefaultCharset;
  // The first mark that matches, in enum order, wins. The size shrinks by the mark: a 10-byte file
  // with a 3-byte mark gives FFileBegin 3 and FFileSize 7; the min keeps FFileSize from going
  // negative when a padded match is longer than the file.
  for (int c = fcUTF8; c < FileCharsetCount; ++c) {
    const std::string& Mark = ByteOrderMarks(TFileCharset(c));
    if (std::memcmp(Head, Mark.data(), Mark.size()) != 0) continue;
    Charset = TFileCharset(c);
    FFileBegin = std::min(int64_t(Mark.size()), FFileSize);
    FFileSize -= FFileBegin;
    break;
  }
}

int64_t TFile::Transfer(bool Reading, void* Buf, int64_t Count, int64_t Pos) {
  if (!Reading && FWriteFailed) {  // given up at the first ignored failure: Close says so, once
    FLastError = FWriteError;
    return 0;
  }
  auto* Bytes = static_cast<char*>(Buf);
  int64_t Done = 0;
  int Error = 0;
  // A megabyte a call at most, so that no single call moves a whole recording of hundreds of
  // megabytes.
  constexpr int64_t Piece = int64_t(1) << 20;
  // Example: 3 MiB from Pos 0 becomes three calls at FFileBegin, FFileBegin+1 MiB and FFileBegin+2
  // MiB. EINTR repeats silently; any other error asks, and a retry repeats the same piece.
  while (Done < Count) {
    const size_t Size = size_t(std::min(Count - Done, Piece));
    const ssize_t Step = Reading ? pread(FHandle, Bytes + Done, Size, FFileBegin + Pos + Done)
                                 : pwrite(FHandle, Bytes + Done, Size, FFileBegin + Pos + Done);
    if (Step > 0) {
      Done += Step;
    } else if (Step == 0) {
      break;  // the end of the file
    } else if (const int Code = errno; Code != EINTR) {
      if (!AskIOErrorRetry(FTempFileName, Code)) {
        Error = Code;
        break;
      }
    }
  }
  if (Reading) {
    ++ReadCount;
    ReadBytes += Done;
  } else {
    ++WriteCount;
    WriteBytes += Done;
    // A short write is always fatal for this opening: one the user ignored keeps its errno, and a
    // pwrite that returned 0 counts as EIO.
    if (Done < Count) GiveUpWriting(Error ? Error : EIO);
  }
  if (Done == Count) {
    if (LogEnabled(mlDebug))
      MainLogAdd(std::string(Reading ? "Reading " : "Writing ") + FormatByteSize(0, Count) +
                     (Reading ? " from " : " to ") + FTempFileName,
                 mlDebug);
  } else if (!Error) {
    ReportWarning(std::string(Reading ? "Reading only " : "Writing only ") + std::to_string(Done) + "/" +
                  std::to_string(Count) + (Reading ? " from " : " to ") + FTempFileName);
  }
  // A read that stops at the end of the file leaves FLastError 0; callers tell it apart by
  // comparing the count.
  FLastError = Error;
  return Done;
}

bool TFile::BlockRead(void* Buf, int64_t Count) {
  if (!Opened() || Count < 0) return false;
  if (!SaveBuffer()) return false;
  // The window is dropped because the block bypasses it; the next line read refills it at the new
  // position.
  EmptyBuffer();
  const int64_t Done = Transfer(true, Buf, Count, FFilePos);
  // A short read still advances by what was read, so the next read carries on after it.
  FFilePos += Done;
  return Done == Count;
}

bool TFile::BlockWrite(const void* Buf, int64_t Count) {
  if (!Opened() || Count < 0) return false;
  if (!SaveBuffer()) return false;
  EmptyBuffer();
  const int64_t Done = Transfer(false, const_cast<void*>(Buf), Count, FFilePos);
  FFilePos += Done;
  FFileSize = std::max(FFileSize, FFilePos);
  // Success is judged by FLastError: after an earlier ignored failure Transfer moves nothing and
  // reports FWriteError.
  return FLastError == 0;
}

// Writes Count zero bytes in pieces of BufferSize: 300000 becomes 131072, 131072 and 37856. A
// Count of 0 or less writes nothing and succeeds.
bool TFile::FillWrite(int64_t Count) {
  const std::vector<char> Zeros(size_t(std::min(Count, BufferSize)));
  for (int64_t Left = Count; Left > 0; Left -= BufferSize)
    if (!BlockWrite(Zeros.data(), std::min(Left, BufferSize))) return false;
  return true;
}

bool TFile::Seek(int64_t Pos) {
  if (!Opened()) return false;
  if (Pos < 0) {
    ReportIOError(FTempFileName, EINVAL);
    return false;
  }
  // Only the position moves, even past the end; each later access checks it against the window
  // itself.
  FFilePos = Pos;
  return true;
}

void TFile::EmptyBuffer() {
  // FBufStart above FBufEnd means no position falls inside the window; a dirty start at or above
  // its end means nothing is left to save.
  FBufStart = INT64_MAX;
  FBufEnd = 0;
  FDirtyStart = INT64_MAX;
  FDirtyEnd = 0;
}

bool TFile::SaveBuffer() {
  if (FDirtyStart >= FDirtyEnd) return true;
  const int64_t Start = FDirtyStart, Count = FDirtyEnd - FDirtyStart;
  // The dirty span is cleared before writing, so a failed save is not tried again by the next
  // SaveBuffer.
  FDirtyStart = INT64_MAX;
  FDirtyEnd = 0;
  Transfer(false, FBuffer.data() + (Start - FBufStart), Count, Start);
  return FLastError == 0;
}

bool TFile::FillBuffer() {
  if (!SaveBuffer()) return false;
  FBuffer.resize(size_t(BufferSize));
  // The window is aligned to BufferSize: FFilePos 200000 gives Start 131072 and at most 131072
  // bytes, fewer near the end.
  const int64_t Start = FFilePos / BufferSize * BufferSize;
  const int64_t Count = std::min(BufferSize, FFileSize - Start);
  EmptyBuffer();
  const int64_t Done = Count > 0 ? Transfer(true, FBuffer.data(), Count, Start) : 0;
  // Fails unless the read reached FFilePos itself, which includes a position at or past the end
  // (Count 0 or less); the window then stays empty.
  if (Done <= FFilePos - Start) return false;
  FBufStart = Start;
  FBufEnd = Start + Done;
  return true;
}

bool TFile::ReadlnNoConversion(std::string& Line) {
  Line.clear();
  if (!Opened() || FFilePos >= FFileSize) return false;
  const int64_t Begin = FFilePos;
  // What cannot be read (a failure, or a file that shrank meanwhile) ends the file here, so that
  // a reader looping over lines comes to its end.
  const auto EndHere = [&] {
    FFileSize = FFilePos;
    return FFilePos > Begin;
  };
  if (Charset == fcUTF16LE) {
    // Per 16-bit unit: 0x000A ends the line, 0x000D is dropped.
    char Unit[2];
    while (FFilePos < FFileSize) {
      int Got = 0;
      // Units are gathered byte by byte, since a pair may straddle two windows; a lone trailing
      // byte is appended as it is. Example: bytes 'A',0,'\r',0,'\n',0 give the two bytes 'A',0 and
      // stop after the LF.
      for (; Got < 2 && FFilePos < FFileSize; ++Got, ++FFilePos) {
        if ((FFilePos < FBufStart || FFilePos >= FBufEnd) && !FillBuffer()) return EndHere();
        Unit[Got] = FBuffer[size_t(FFilePos - FBufStart)];
      }
      if (Got == 2 && Unit[1] == 0 && Unit[0] == '\n') return true;
      if (Got == 2 && Unit[1] == 0 && Unit[0] == '\r') continue;
      Line.append(Unit, size_t(Got));
    }
    return true;
  }
  while (FFilePos < FFileSize) {
    if ((FFilePos < FBufStart || FFilePos >= FBufEnd) && !FillBuffer()) return EndHere();
    const char* From = FBuffer.data() + (FFilePos - FBufStart);
    // End is clipped to FFileSize, so bytes in the window beyond the content size are never
    // returned.
    const char* End = FBuffer.data() + (std::min(FBufEnd, FFileSize) - FBufStart);
    const auto* Lf = static_cast<const char*>(std::memchr(From, '\n', size_t(End - From)));
    const char* Stop = Lf ? Lf : End;
    for (const char* Run = From; Run < Stop;) {  // every CR is dropped
      const auto* Cr = static_cast<const char*>(std::memchr(Run, '\r', size_t(Stop - Run)));
      Line.append(Run, size_t((Cr ? Cr : Stop) - Run));
      Run = Cr ? Cr + 1 : Stop;
    }
    // Without an LF the whole window is consumed and the line continues from the next window.
    FFilePos += (Stop - From) + (Lf ? 1 : 0);
    if (Lf) break;
  }
  return true;
}

bool TFile::UnsupportedCharset() {
  // Once per opening: a reader that loops over lines is not stopped by a dialog for each.
  if (!FCharsetWarned) ReportWarning("Unsupported charset in file %1", {FFileName});
  FCharsetWarned = true;
  return false;
}

bool TFile::Readln(std::string& Line) {
  // UTF-8 lines are decoded and narrowed to Latin-1, with '?' for anything beyond it; other
  // charsets, UTF-16LE among them, are refused.
  if (Charset != fcAnsi && Charset != fcUTF8) {
    Line.clear();
    return UnsupportedCharset();
  }
  if (!ReadlnNoConversion(Line)) return false;
  if (Charset == fcUTF8) Line = Utf16ToAnsi(Utf8ToUtf16(Line));
  return true;
}

bool TFile::Readln(std::u16string& Line) {
  Line.clear();
  if (Charset != fcAnsi && Charset != fcUTF8 && Charset != fcUTF16LE) return UnsupportedCharset();
  std::string Bytes;
  if (!ReadlnNoConversion(Bytes)) return false;
  if (Charset == fcUTF8) {
    Line = Utf8ToUtf16(Bytes);
  } else if (Charset == fcUTF16LE) {
    // Each byte pair forms one unit, low byte first; an odd trailing byte is dropped.
    for (size_t i = 0; i + 1 < Bytes.size(); i += 2) Line += char16_t(uint8_t(Bytes[i]) | uint8_t(Bytes[i + 1]) << 8);
  } else {
    for (char Byte : Bytes) Line += char16_t(uint8_t(Byte));
  }
  return true;
}

bool TFile::WriteNoConversion(std::string_view Bytes) {
  if (!Opened()) return false;
  while (!Bytes.empty()) {
    // The buffer grows only at its end, so that every byte it holds is valid.
    if (FFilePos < FBufStart || FFilePos > FBufEnd || FFilePos >= FBufStart + BufferSize) {
      if (!SaveBuffer()) return false;
      FBuffer.resize(size_t(BufferSize));
      FBufStart = FBufEnd = FFilePos;
    }
    const size_t Count = size_t(std::min(int64_t(Bytes.size()), FBufStart + BufferSize - FFilePos));
    std::memcpy(FBuffer.data() + (FFilePos - FBufStart), Bytes.data(), Count);
    // The dirty span is one range: two writes at 10 and 500 save 10 up to 500's end, and the bytes
    // between are valid window contents.
    FDirtyStart = std::min(FDirtyStart, FFilePos);
    FFilePos += int64_t(Count);
    FDirtyEnd = std::max(FDirtyEnd, FFilePos);
    FBufEnd = std::max(FBufEnd, FFilePos);
    FFileSize = std::max(FFileSize, FFilePos);
    Bytes.remove_prefix(Count);
  }
  return true;
}

bool TFile::Write(std::string_view AnsiLine) {
  if (AnsiLine.empty()) return true;
  if (Charset == fcAnsi) return WriteNoConversion(AnsiLine);
  // Bytes at or above 0x80 have to be converted, so they are widened unit for unit and take the
  // UTF-16 path.
  if (Charset == fcUTF8 && std::all_of(AnsiLine.begin(), AnsiLine.end(), [](char C) { return uint8_t(C) < 0x80; }))
    return WriteNoConversion(AnsiLine);  // plain ASCII is the same in both
  std::u16string Text;
  for (char Byte : AnsiLine) Text += char16_t(uint8_t(Byte));
  return Write(Text);
}

bool TFile::Write(std::u16string_view Line) {
  if (Line.empty()) return true;
  std::string Bytes;
  switch (Charset) {
    case fcAnsi: Bytes = Utf16ToAnsi(Line); break;
    case fcUTF8: Bytes = Utf16ToUtf8(Line); break;
    case fcUTF16LE:
      for (char16_t Unit : Line) {
        Bytes += char(Unit & 0xFF);
        Bytes += char(Unit >> 8);
      }
      break;
    default:
      ReportWarning("Unsupported charset in file %1", {FFileName});
      return false;
  }
  return WriteNoConversion(Bytes);
}

// The line ending is written as a second call; a failed first part skips it.
bool TFile::Writeln(std::string_view AnsiLine) { return Write(AnsiLine) && Write(std::string_view("\r\n")); }

bool TFile::Writeln(std::u16string_view Line) { return Write(std::u16string(Line) + u"\r\n"); }

bool TFile::Truncate() {
  if (!Opened() || !SaveBuffer() || FWriteFailed) return false;
  EmptyBuffer();
  // The cut is a disk offset that includes FFileBegin, so a byte-order mark survives a truncate to
  // position 0.
  while (ftruncate(FHandle, FFileBegin + FFilePos) != 0)
    if (const int Code = errno; !AskIOErrorRetry(FTempFileName, Code)) return GiveUpWriting(Code);
  FFileSize = FFilePos;
  return true;
}

bool TFile::FlushFileBuffers() {
  if (!Opened() || !SaveBuffer() || FWriteFailed) return false;
  while (fsync(FHandle) != 0)
    if (const int Code = errno; !AskIOErrorRetry(FTempFileName, Code)) return GiveUpWriting(Code);
  return true;
}

// Returns false so callers can end with return GiveUpWriting(Code).
bool TFile::GiveUpWriting(int Error) {
  FWriteFailed = true;
  FWriteError = Error;
  return false;
}

bool TFile::SetLock(short Type, int64_t From, int64_t Count) {
  if (!Opened()) return false;
  struct flock Range {};
  Range.l_type = Type;
  Range.l_whence = SEEK_SET;
  // From is a disk offset, not a content position: FFileBegin is not added here. Under POSIX a
  // Count of 0 reaches to the end of the file, however far it grows.
  Range.l_start = From;
  Range.l_len = Count;
  // Locks of the open file itself, so that two openings in one process exclude each other too.
  while (fcntl(FHandle, F_OFD_SETLK, &Range) != 0)
    if (!AskIOErrorRetry(FTempFileName, errno)) return false;
  return true;
}

// A write lock needs a descriptor opened for writing, which ReadOnly never has.
bool TFile::Lock(int64_t From, int64_t Count) { return SetLock(FMode == fmReadOnly ? F_RDLCK : F_WRLCK, From, Count); }
bool TFile::UnLock(int64_t From, int64_t Count) { return SetLock(F_UNLCK, From, Count); }

bool TFile::Close(bool ChangeDate, bool Forced) {
  if (!Opened()) {
    ReportWarning("Cannot again close file %1.", {FTempFileName});
    return false;
  }
  // The buffer is saved first, so the timestamp, fsync and commit below all see the final content.
  bool Result = SaveBuffer();
  FBuffer = {};
  EmptyBuffer();
  MainLogAdd("Closing " + FTempFileName, mlDebug);  // after the last write
  if (ChangeDate && FMode != fmReadOnly && !FWriteFailed) {
    const timespec Times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};  // access time stays
    futimens(FHandle, Times);
  }
  // A forced close or a file meant to be deleted is never committed; its copy is only removed.
  const bool Commit = Protected() && !Forced && !DeleteAfterClose;
  // The finished copy must be on the disk before it may replace the target.
  while (Commit && !FWriteFailed && fsync(FHandle) != 0)
    if (const int Code = errno; !AskIOErrorRetry(FTempFileName, Code)) GiveUpWriting(Code);
  // A failed close has released the handle all the same: it is reported, never repeated.
  if (close(FHandle) != 0) {
    // After an ignored write failure the user has already been told, so the close error is not
    // reported again.
    if (!FWriteFailed) ReportIOError(FTempFileName, errno);
    Result = false;
    if (FMode != fmReadOnly) GiveUpWriting(EIO);
  }
  FHandle = -1;
  if (Protected()) {
    // The copy becomes the target, or goes: a copy that is incomplete or abandoned, or that
    // could not replace the target, holds nothing the user could want and would fill the disk.
    bool Replaced = false;
    if (Commit) {
      const std::string Target = AbsoluteName(FFileName);
      // The target's folder must exist for the copy to replace it; a name without a folder means
      // the current one.
      if (!DirectoryExists(ExtractFilePath(Target).empty() ? "." : ExtractFilePath(Target))) {
        ReportIOError(FFileName, ENOENT);
      } else if (FWriteFailed) {
        ReportWarning(Exists(Target) ? "The file %1 was not written, since writing it failed; it keeps its earlier content."
                                     : "The file %1 was not written, since writing it failed.",
                      {FFileName});
      } else {
        const bool Existed = Exists(Target);
        Replaced = CommitFile(FTempFileName, Target);
        if (Replaced) MainLogAdd((Existed ? "Replaced " : "Created ") + Target + " by " + FTempFileName, mlDebug);
      }
      // Result becomes false whenever the copy did not become the target, even if every write
      // succeeded.
      Result = Result && Replaced;
    }
    if (Exists(FTempFileName)) DeleteFileEx(FTempFileName);  // after a copy across file systems, or no replace
  } else if (DeleteAfterClose) {
    // Unprotected files are deleted by their own name; a protected copy is already removed by the
    // branch above.
    DeleteFileEx(FFileName);
  }
  return Result;
}
