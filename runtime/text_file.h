#pragma once
// TVrkTextFile: a text file, or a stream handed in by the caller, in UTF-8,
// UTF-16 little-endian or the ANSI code page (Windows-1252).
//
// Reading loads and decodes the whole content at once (the encoding is
// detected from the byte-order mark) and hands it out by characters, words
// and lines; line ends may be CR LF, LF CR, CR or LF. Writing encodes every
// piece as it is written. Texts inside the program are UTF-8 whatever the
// file's encoding. Errors are exceptions whose text names the file.
//
// An instance is used by one thread at a time.

#include <cstdio>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/errors.h"
#include "runtime/text_utils.h"

namespace vrk::runtime {

// A file that cannot be opened, read or written, or that is used in the
// wrong mode.
class EInOutError : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

// Reading past the end: "No more data in file "<name>".".
class EEndOfFileError : public EInOutError {
 public:
  using EInOutError::EInOutError;
};

enum class TTntTextFileMode { fmRead, fmWrite };
enum class TTntTextFileEncoding { encUTF8, encUTF16, encASCII };

class TVrkTextFile {
 public:
  // A file by name; nothing is opened yet.
  explicit TVrkTextFile(std::string file_name);
  // A stream owned by the caller, which must outlive this object. Opening
  // seeks it to its start and never truncates, creates or closes it.
  explicit TVrkTextFile(std::iostream& stream);
  ~TVrkTextFile();
  TVrkTextFile(const TVrkTextFile&) = delete;
  TVrkTextFile& operator=(const TVrkTextFile&) = delete;

  const std::string& FileName() const { return FFileName; }
  TTntTextFileEncoding Encoding() const { return FEncoding; }
  bool IsOpen() const;
  TTntTextFileMode Mode() const { return FMode; }

  // When set, every write of a file is pushed to the disk (fsync) at once.
  bool FlushAfterWrite() const { return FFlushAfterWrite; }
  void SetFlushAfterWrite(bool value) { FFlushAfterWrite = value; }

  // Opens for reading and decodes the content: FF FE marks UTF-16, EF BB BF
  // UTF-8, anything else is Windows-1252 (a big-endian mark is not
  // recognised). A trailing end-of-file mark (code 26) is dropped. Raises
  // EInOutError when the file is already open or cannot be opened.
  void OpenRead();
  // Creates (or empties) the file and writes the byte-order mark of the
  // encoding (none for encASCII).
  void OpenWrite(TTntTextFileEncoding encoding);
  // Opens for writing at the end, keeping the encoding detected from the
  // existing content; the content itself is left in place (an end-of-file
  // mark at its end is overwritten). A missing file is created as UTF-8.
  void OpenAppend();
  void Close();
  // Hands buffered bytes to the operating system (other readers see them).
  void Flush();

  // Reading. Each raises EInOutError when the file is not open for reading;
  // each that takes characters raises EEndOfFileError at the end.
  bool EndOf() const;
  // One character (one code point, as UTF-8).
  std::string ReadChar();
  // Skips characters up to code 32, then collects up to the next such
  // character (not consumed).
  std::string ReadWord();
  // ReadWord as a 32-bit decimal integer; EConvertError on bad text.
  int ReadInteger();
  // ReadWord with StrToFloatDot.
  double ReadFloat();
  void SkipWords(int count);
  // Up to the next line end, which is consumed: CR LF and LF CR are one
  // line end, a lone CR or LF is one.
  std::string ReadLine();
  std::vector<std::string> ReadLineAsWords();

  // Writing. Each raises EInOutError when the file is not open for writing.
  void Write(std::string_view text);
  void Write(const char* text) { Write(std::string_view(text)); }
  void Write(const std::string& text) { Write(std::string_view(text)); }
  // Right-aligned in "width" characters.
  void Write(int value, int width);
  // FloatToStrDot.
  void Write(double value);
  // Fixed with "decimals" decimals, right-aligned in "width".
  void Write(double value, int width, int decimals);
  // Scientific with "significant_digits" digits in all ("%.<n>e", dot form).
  void Write(double value, int significant_digits);
  // ArrayToWStr of the values.
  void Write(std::initializer_list<TArrayValue> values, std::string_view separator);
  // The text (if any) followed by CR LF.
  void WriteLine(std::string_view text);
  void WriteLine(const char* text) { WriteLine(std::string_view(text)); }
  void WriteLine(const std::string& text) { WriteLine(std::string_view(text)); }
  void WriteLine();
  void WriteLine(std::initializer_list<TArrayValue> values, std::string_view separator);
  // Tab-separated when "auto_separate", else with no separator.
  void WriteLineAutoSeparated(std::initializer_list<TArrayValue> values, bool auto_separate = true);

 private:
  void CheckReading() const;
  void CheckWriting() const;
  [[noreturn]] void RaiseEndOfFile() const;
  void DecodeAndCache(const std::string& bytes);
  void WriteBytes(std::string_view bytes);
  std::string Name() const;

  std::string FFileName;
  std::iostream* FExternal = nullptr;
  std::FILE* FFile = nullptr;
  bool FFlushAfterWrite = false;
  std::string FText;     // decoded content while reading (UTF-8)
  std::size_t FPos = 0;  // byte offset of the next character in FText
  TTntTextFileMode FMode = TTntTextFileMode::fmRead;
  TTntTextFileEncoding FEncoding = TTntTextFileEncoding::encASCII;
  bool FOpen = false;
};

}  // namespace vrk::runtime
