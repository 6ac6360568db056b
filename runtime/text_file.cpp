/*
 * Holds a text file or a caller's stream and converts between its bytes and UTF-8 text. OpenRead
 * loads all bytes at once, DecodeAndCache turns them into FText, and the reading methods then only
 * move FPos through that cache. On the writing side the formatting overloads end in
 * Write(std::string_view), which encodes by FEncoding and hands the bytes to WriteBytes.
 * OpenAppend runs a complete read pass first to learn the encoding, then reopens for writing.
 * FOpen and FMode decide which calls are allowed, and Close resets the state so that the object
 * can be opened again.
 */
#include "runtime/text_file.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <iterator>

#include "runtime/encodings.h"
#include "runtime/format.h"

namespace vrk::runtime {

namespace {

// Neither mark contains a zero byte, so converting these literals to string_view yields the whole
// mark.
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kUtf16Bom[] = "\xFF\xFE";

// Without the cast, a platform with signed char would see UTF-8 lead and continuation bytes as
// negative and break words inside accented letters.
bool IsWordBreak(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Reads errno, so it must run before another library call can change it.
std::string SystemError() { return std::strerror(errno); }

}  // namespace

TVrkTextFile::TVrkTextFile(std::string file_name) : FFileName(std::move(file_name)) {}

// FFileName stays empty here; a non-null FExternal is what later selects the stream branch over
// the file branch.
TVrkTextFile::TVrkTextFile(std::iostream& stream) : FExternal(&stream) {}

// Close may already have run; a second call finds no handle and FOpen false, so it only clears
// empty state.
TVrkTextFile::~TVrkTextFile() { Close(); }

bool TVrkTextFile::IsOpen() const { return FOpen; }

std::string TVrkTextFile::Name() const { return FFileName; }

void TVrkTextFile::OpenRead() {
  std::string bytes;
  if (FExternal) {
    // A stream left in a failed state by earlier use would ignore the seek.
    FExternal->clear();
    FExternal->seekg(0);
    bytes.assign(std::istreambuf_iterator<char>(*FExternal), std::istreambuf_iterator<char>());
    FExternal->clear();
  } else {
    // Opening again would overwrite FFile and lose the first handle.
    if (FFile) throw EInOutError("File \"" + Name() + "\" is already open.");
    std::FILE* file = std::fopen(FFileName.c_str(), "rb");
    if (!file) throw EInOutError("Cannot open file \"" + Name() + "\". " + SystemError());
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    const bool failed = std::ferror(file) != 0;
    // Stored before the error check so that Close can release it. After a good load it stays open
    // although reads use FText, which is why a second open is refused until Close.
    FFile = file;
    if (failed) {
      // Saved first because the fclose inside Close may change errno.
      const std::string reason = SystemError();
      Close();
      throw EInOutError("Cannot read file \"" + Name() + "\". " + reason);
    }
  }
  FOpen = true;
  FMode = TTntTextFileMode::fmRead;
  DecodeAndCache(bytes);
}

void TVrkTextFile::DecodeAndCache(const std::string& bytes) {
  // Starting value for content without a mark; it also replaces the encoding left by an earlier
  // open.
  FEncoding = TTntTextFileEncoding::encASCII;
  std::string_view body(bytes);
  if (body.size() > 1 && body.substr(0, 2) == kUtf16Bom) {
    FEncoding = TTntTextFileEncoding::encUTF16;
    body.remove_prefix(2);
  } else if (body.size() > 2 && body.substr(0, 3) == kUtf8Bom) {
    FEncoding = TTntTextFileEncoding::encUTF8;
    body.remove_prefix(3);
  }
  switch (FEncoding) {
    case TTntTextFileEncoding::encUTF8:
      // Malformed sequences become U+FFFD, as the UTF-8 decoder does.
      FText = IsValidUtf8(body) ? std::string(body) : Utf16ToUtf8(Utf8ToUtf16(body));
      break;
    case TTntTextFileEncoding::encUTF16: {
      // An odd last byte is dropped: 5 bytes after the mark give 2 units.
      std::u16string units(body.size() / 2, u'\0');
      // Low byte first: AC 20 becomes 0x20AC. The unsigned casts keep a byte such as AC from being
      // sign-extended over the high half.
      for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(body[2 * i]) |
                                         (static_cast<unsigned char>(body[2 * i + 1]) << 8));
      FText = Utf16ToUtf8(units);
      break;
    }
    case TTntTextFileEncoding::encASCII: FText = Windows1252ToUtf8(body); break;
  }
  // Done after decoding, so one test on the UTF-8 text serves all three encodings. Only a single
  // mark is removed.
  if (!FText.empty() && FText.back() == '\x1A') FText.pop_back();
  FPos = 0;
}

void TVrkTextFile::OpenWrite(TTntTextFileEncoding encoding) {
  FEncoding = encoding;
  if (FExternal) {
    FExternal->clear();
    // Existing content is overwritten from the start, and whatever lies beyond the last byte
    // written stays in the stream.
    FExternal->seekp(0);
  } else {
    if (FFile) throw EInOutError("File \"" + Name() + "\" is already open.");
    FFile = std::fopen(FFileName.c_str(), "wb");
    if (!FFile) throw EInOutError("Cannot create file \"" + Name() + "\". " + SystemError());
  }
  FOpen = true;
  FMode = TTntTextFileMode::fmWrite;
  // The marks are raw bytes and go straight to WriteBytes; Write would encode them as text.
  if (encoding == TTntTextFileEncoding::encUTF8) WriteBytes(kUtf8Bom);
  if (encoding == TTntTextFileEncoding::encUTF16) WriteBytes(kUtf16Bom);
}

void TVrkTextFile::OpenAppend() {
  if (FExternal || FFile) {
    if (FFile) throw EInOutError("File \"" + Name() + "\" is already open.");
  }
  std::FILE* probe = FExternal ? nullptr : std::fopen(FFileName.c_str(), "rb");
  if (!FExternal && !probe) {
    OpenWrite(TTntTextFileEncoding::encUTF8);
    return;
  }
  if (probe) std::fclose(probe);
  // Learn the encoding (and where an end-of-file mark sits) from the content.
  OpenRead();
  const TTntTextFileEncoding encoding = FEncoding;
  // Releases the read handle, so that FFile is free for the update handle below.
  Close();
  FEncoding = encoding;

  std::streamoff end = 0;
  std::string tail;
  if (FExternal) {
    FExternal->clear();
    FExternal->seekg(0, std::ios::end);
    end = FExternal->tellg();
  } else {
    // "r+b" keeps the content and allows both the look at the last bytes and the writing. "wb"
    // would empty the file, and "ab" would force writes to the end, so the mark could not be
    // overwritten.
    FFile = std::fopen(FFileName.c_str(), "r+b");
    if (!FFile) throw EInOutError("Cannot open file \"" + Name() + "\". " + SystemError());
    std::fseek(FFile, 0, SEEK_END);
    end = std::ftell(FFile);
  }
  // An end-of-file mark at the very end is overwritten by the appended text.
  const std::streamoff mark = encoding == TTntTextFileEncoding::encUTF16 ? 2 : 1;
  if (end >= mark) {
    // In the one-byte case last[1] stays 0, so the test below fits both 1A and the UTF-16 pair 1A
    // 00. A 10-byte ANSI file ending in 1A gets end = 9, and the next write replaces that byte.
    char last[2] = {0, 0};
    if (FExternal) {
      FExternal->seekg(end - mark);
      FExternal->read(last, mark);
      FExternal->clear();
    } else {
      std::fseek(FFile, static_cast<long>(end - mark), SEEK_SET);
      if (std::fread(last, 1, static_cast<std::size_t>(mark), FFile) != static_cast<std::size_t>(mark)) last[0] = 0;
    }
    if (last[0] == '\x1A' && last[1] == 0) end -= mark;
  }
  // Needed even when no mark was found: the read moved the position, and a C stream open for
  // update requires a positioning call between reading and writing.
  if (FExternal)
    FExternal->seekp(end);
  else
    std::fseek(FFile, static_cast<long>(end), SEEK_SET);
  FOpen = true;
  FMode = TTntTextFileMode::fmWrite;
}

// FMode and FEncoding survive, so Encoding() still answers after closing. The stream branch must
// test FOpen before it is reset, and it flushes but never closes the caller's stream.
void TVrkTextFile::Close() {
  if (FFile) {
    std::fclose(FFile);
    FFile = nullptr;
  }
  if (FExternal && FOpen && FMode == TTntTextFileMode::fmWrite) FExternal->flush();
  FOpen = false;
  FText.clear();
  FPos = 0;
}

// Does not check the mode and does nothing when there is neither a handle nor a stream. Unlike
// FFlushAfterWrite on a file, it does not call fsync.
void TVrkTextFile::Flush() {
  if (FFile)
    std::fflush(FFile);
  else if (FExternal)
    FExternal->flush();
}

// FMode alone is not enough, since it starts as fmRead and keeps its last value after Close.
void TVrkTextFile::CheckReading() const {
  if (!FOpen || FMode != TTntTextFileMode::fmRead)
    throw EInOutError("File \"" + Name() + "\" is not open for reading.");
}

void TVrkTextFile::CheckWriting() const {
  if (!FOpen || FMode != TTntTextFileMode::fmWrite)
    throw EInOutError("File \"" + Name() + "\" is not open for writing.");
}

void TVrkTextFile::RaiseEndOfFile() const { throw EEndOfFileError("No more data in file \"" + Name() + "\"."); }

// Also carries the mode check for ReadChar and ReadLine, which call it first.
bool TVrkTextFile::EndOf() const {
  CheckReading();
  return FPos >= FText.size();
}

// Line ends are not folded here: CR LF comes out as two separate characters.
std::string TVrkTextFile::ReadChar() {
  if (EndOf()) RaiseEndOfFile();
  const std::size_t start = FPos;
  NextCodePoint(FText, FPos);
  return FText.substr(start, FPos - start);
}

// Trailing blanks are consumed before the end is noticed. With "a b " left to read, EndOf is still
// false after "b", yet the next ReadWord raises EEndOfFileError.
std::string TVrkTextFile::ReadWord() {
  CheckReading();
  while (FPos < FText.size() && IsWordBreak(FText[FPos])) ++FPos;
  if (FPos >= FText.size()) RaiseEndOfFile();
  const std::size_t start = FPos;
  while (FPos < FText.size() && !IsWordBreak(FText[FPos])) ++FPos;
  return FText.substr(start, FPos - start);
}

int TVrkTextFile::ReadInteger() {
  const std::string word = ReadWord();
  int value = 0;
  const char* begin = word.data();
  // from_chars does not accept a leading plus. A lone "+" is left in place and fails as bad text.
  if (*begin == '+' && word.size() > 1) ++begin;
  const auto result = std::from_chars(begin, word.data() + word.size(), value);
  // The error code catches overflow such as 2147483648, and the pointer test catches leftovers
  // such as "12x". FPos is already past the word when this raises.
  if (result.ec != std::errc() || result.ptr != word.data() + word.size())
    throw EConvertError("'" + word + "' is not a valid integer value");
  return value;
}

double TVrkTextFile::ReadFloat() { return StrToFloatDot(ReadWord()); }

// Words are counted across line ends; a count of zero or less reads nothing.
void TVrkTextFile::SkipWords(int count) {
  for (int i = 0; i < count; ++i) ReadWord();
}

std::string TVrkTextFile::ReadLine() {
  if (EndOf()) RaiseEndOfFile();
  const std::size_t start = FPos;
  while (FPos < FText.size() && FText[FPos] != '\r' && FText[FPos] != '\n') ++FPos;
  std::string line = FText.substr(start, FPos - start);
  if (FPos < FText.size()) {
    const char first = FText[FPos++];
    if (FPos < FText.size()) {
      const char second = FText[FPos];
      // Only two different characters pair up, so "\n\n" is two line ends. "a\r\n\nb" reads as
      // "a", "" and "b", and a final line end yields no extra empty line.
      if ((first == '\r' && second == '\n') || (first == '\n' && second == '\r')) ++FPos;
    }
  }
  return line;
}

// A blank line gives an empty vector.
std::vector<std::string> TVrkTextFile::ReadLineAsWords() { return SplitIntoWords(ReadLine()); }

// Does not check the mode itself: without a stream, FFile must already be open, which the callers
// ensure.
void TVrkTextFile::WriteBytes(std::string_view bytes) {
  if (FExternal) {
    FExternal->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!*FExternal) throw EInOutError("Cannot write to stream");
    if (FFlushAfterWrite) FExternal->flush();
    return;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), FFile) != bytes.size())
    throw EInOutError("Cannot write file \"" + Name() + "\". " + SystemError());
  if (FFlushAfterWrite) {
    // fsync covers only what has reached the operating system, so the C buffer must be emptied
    // first.
    std::fflush(FFile);
    fsync(fileno(FFile));
  }
}

void TVrkTextFile::Write(std::string_view text) {
  CheckWriting();
  switch (FEncoding) {
    case TTntTextFileEncoding::encUTF8: WriteBytes(text); break;
    case TTntTextFileEncoding::encUTF16: {
      const std::u16string units = Utf8ToUtf16(text);
      std::string bytes(units.size() * 2, '\0');
      for (std::size_t i = 0; i < units.size(); ++i) {
        // The low byte goes first, the reverse of DecodeAndCache: 0x20AC is written as AC 20.
        bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
      }
      WriteBytes(bytes);
      break;
    }
    case TTntTextFileEncoding::encASCII: WriteBytes(Utf8ToWindows1252(text)); break;
  }
}

void TVrkTextFile::Write(int value, int width) { Write(FormatDot("%*d", {width, value})); }

void TVrkTextFile::Write(double value) { Write(FloatToStrDot(value)); }

void TVrkTextFile::Write(double value, int width, int decimals) { Write(FormatDot("%*.*f", {width, decimals, value})); }

// The type of the first argument picks the overload: Write(5, 3) pads an integer to width 3, while
// Write(5.0, 3) gives scientific form.
void TVrkTextFile::Write(double value, int significant_digits) {
  Write(FormatDot("%.*e", {significant_digits, value}));
}

void TVrkTextFile::Write(std::initializer_list<TArrayValue> values, std::string_view separator) {
  Write(ArrayToWStr(values, separator));
}

void TVrkTextFile::WriteLine(std::string_view text) {
  CheckWriting();
  // Text and line end go out in one Write, so they are encoded together and FFlushAfterWrite costs
  // one sync per line instead of two.
  Write(std::string(text) + "\r\n");
}

void TVrkTextFile::WriteLine() { WriteLine(std::string_view()); }

void TVrkTextFile::WriteLine(std::initializer_list<TArrayValue> values, std::string_view separator) {
  WriteLine(ArrayToWStr(values, separator));
}

// Leading empty values get no tab after them, so "" followed by "x" writes just "x" and later
// columns move left.
void TVrkTextFile::WriteLineAutoSeparated(std::initializer_list<TArrayValue> values, bool auto_separate) {
  WriteLine(ArrayToWStr(values, auto_separate ? "\t" : ""));
}

}  // namespace vrk::runtime
