#pragma once
// TFile: the one class through which text and data files are read and written. It keeps 64-bit
// positions counted after the byte-order mark, a 128 KiB buffer for lines, raw block transfers,
// and protected writing: a rewrite goes into a copy in AppTempDir that replaces the target only
// at a successful Close; a copy that does not become the target is deleted. Every failure is reported (with "&Retry"/"&Ignore" where a retry makes
// sense) and gives false; nothing throws.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TFileMode { fmReadOnly, fmRewrite, fmAppend, fmReadAndWrite };
const std::string& FileModeNames(TFileMode Mode);  // "Read Only", "Rewrite", "Append", "Read And Write"

enum TFileCharset {
  fcAnsi, fcUTF8, fcUTF16BE, fcUTF16LE, fcUTF32BE, fcUTF32LE, fcUTF7a, fcUTF7b, fcUTF7c, fcUTF7d,
  fcUTF1, fcUTFEBCDIC, fcSCSU, fcBOCU1, fcBOCU1b, fcGB18030
};
inline constexpr int FileCharsetCount = 16;
const std::string& ByteOrderMarks(TFileCharset Charset);

// Open flags. Sequential scan is advice to the system; the other two are TFile's own.
inline constexpr uint32_t FileFlagNoByteOrderMark = 0x00000008;  // none written or detected
inline constexpr uint32_t FileFlagSequentialScan = 0x08000000;
inline constexpr uint32_t FileFlagNoBuffering = 0x20000000;  // no byte-order-mark detection

// Statistics of all files of the process, counted at every successful block transfer.
extern uint32_t ReadCount, WriteCount;
extern int64_t ReadBytes, WriteBytes;

class TFile {
public:
  static constexpr int64_t BufferSize = 131072;

  TFile() = default;
  virtual ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  bool Open(const std::string& FileName, TFileMode Mode, uint32_t Flags = FileFlagSequentialScan);
  bool Close(bool ChangeDate = true, bool Forced = false);

  bool Seek(int64_t Pos);
  bool SeekBegin() { return Seek(0); }
  bool SeekEnd() { return Seek(FFileSize); }
  bool BlockRead(void* Buf, int64_t Count);
  bool BlockWrite(const void* Buf, int64_t Count);
  bool FillWrite(int64_t Count);

  // Raw bytes of a line; the LF is consumed, every CR dropped. False at the end of the file.
  bool ReadlnNoConversion(std::string& Line);
  // A byte-string line in the ANSI code page (Latin-1).
  bool Readln(std::string& Line);
  // A text line.
  bool Readln(std::u16string& Line);
  bool WriteNoConversion(std::string_view Bytes);
  // A byte string is ANSI text; both are converted to Charset.
  bool Write(std::string_view AnsiLine);
  bool Write(std::u16string_view Line);
  bool Writeln(std::string_view AnsiLine);
  bool Writeln(std::u16string_view Line);

  bool Truncate();
  bool FlushFileBuffers();
  bool Eof() const { return FFilePos >= FFileSize; }
  bool Lock(int64_t From, int64_t Count);
  bool UnLock(int64_t From, int64_t Count);

  TFileCharset Charset = fcUTF8;
  TFileCharset DefaultCharset = fcAnsi;
  bool Protection = true;
  bool DeleteAfterClose = false;

  int Handle() const { return FHandle; }
  const std::string& FileName() const { return FFileName; }
  const std::string& TempFileName() const { return FTempFileName; }
  int64_t FilePos() const { return FFilePos; }
  int64_t FileSize() const { return FFileSize; }
  bool Opened() const { return FHandle >= 0; }

private:
  bool Protected() const;
  bool OpenHandle();
  bool ReadFileSize();
  void WriteByteOrderMark();
  void DetectByteOrderMark();
  // One transfer at a content position, repeated while the user answers "&Retry"; returns the
  // bytes transferred and leaves the error of an ignored failure in FLastError.
  int64_t Transfer(bool Reading, void* Buf, int64_t Count, int64_t Pos);
  bool SaveBuffer();
  void EmptyBuffer();
  bool FillBuffer();
  bool UnsupportedCharset();
  bool SetLock(short Type, int64_t From, int64_t Count);
  // After a write failure the user ignored: no further write of this opening is tried or asked
  // about, and Close does not let the incomplete copy replace the target. Gives false.
  bool GiveUpWriting(int Error);

  int FHandle = -1;
  std::string FFileName;
  std::string FTempFileName;
  TFileMode FMode = fmReadOnly;
  std::vector<char> FBuffer;
  // The buffer holds the bytes of [FBufStart, FBufEnd) (content positions); of those,
  // [FDirtyStart, FDirtyEnd) are not yet written. Only these are ever saved, so a write into
  // part of a block never overwrites the rest of it.
  int64_t FBufStart = INT64_MAX;
  int64_t FBufEnd = 0;
  int64_t FDirtyStart = INT64_MAX;
  int64_t FDirtyEnd = 0;
  int64_t FFileBegin = 0;
  int64_t FFilePos = 0;
  int64_t FFileSize = 0;
  int FLastError = 0;
  bool FWriteFailed = false;  // a write of this opening was ignored: the copy is incomplete
  int FWriteError = 0;
  bool FCharsetWarned = false;
};
