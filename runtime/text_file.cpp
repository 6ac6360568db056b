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

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kUtf16Bom[] = "\xFF\xFE";

bool IsWordBreak(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string SystemError() { return std::strerror(errno); }

}  // namespace

TVrkTextFile::TVrkTextFile(std::string file_name) : file_name_(std::move(file_name)) {}

TVrkTextFile::TVrkTextFile(std::iostream& stream) : external_(&stream) {}

TVrkTextFile::~TVrkTextFile() { Close(); }

bool TVrkTextFile::IsOpen() const { return open_; }

std::string TVrkTextFile::Name() const { return file_name_; }

void TVrkTextFile::OpenRead() {
  std::string bytes;
  if (external_) {
    external_->clear();
    external_->seekg(0);
    bytes.assign(std::istreambuf_iterator<char>(*external_), std::istreambuf_iterator<char>());
    external_->clear();
  } else {
    if (file_) throw EInOutError("File \"" + Name() + "\" is already open.");
    std::FILE* file = std::fopen(file_name_.c_str(), "rb");
    if (!file) throw EInOutError("Cannot open file \"" + Name() + "\". " + SystemError());
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    file_ = file;
    if (failed) {
      const std::string reason = SystemError();
      Close();
      throw EInOutError("Cannot read file \"" + Name() + "\". " + reason);
    }
  }
  open_ = true;
  mode_ = TTntTextFileMode::fmRead;
  DecodeAndCache(bytes);
}

void TVrkTextFile::DecodeAndCache(const std::string& bytes) {
  encoding_ = TTntTextFileEncoding::encASCII;
  std::string_view body(bytes);
  if (body.size() > 1 && body.substr(0, 2) == kUtf16Bom) {
    encoding_ = TTntTextFileEncoding::encUTF16;
    body.remove_prefix(2);
  } else if (body.size() > 2 && body.substr(0, 3) == kUtf8Bom) {
    encoding_ = TTntTextFileEncoding::encUTF8;
    body.remove_prefix(3);
  }
  switch (encoding_) {
    case TTntTextFileEncoding::encUTF8:
      // Malformed sequences become U+FFFD, as the UTF-8 decoder does.
      text_ = IsValidUtf8(body) ? std::string(body) : Utf16ToUtf8(Utf8ToUtf16(body));
      break;
    case TTntTextFileEncoding::encUTF16: {
      std::u16string units(body.size() / 2, u'\0');
      for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(body[2 * i]) |
                                         (static_cast<unsigned char>(body[2 * i + 1]) << 8));
      text_ = Utf16ToUtf8(units);
      break;
    }
    case TTntTextFileEncoding::encASCII:
      text_ = Windows1252ToUtf8(body);
      break;
  }
  if (!text_.empty() && text_.back() == '\x1A') text_.pop_back();
  pos_ = 0;
}

void TVrkTextFile::OpenWrite(TTntTextFileEncoding encoding) {
  encoding_ = encoding;
  if (external_) {
    external_->clear();
    external_->seekp(0);
  } else {
    if (file_) throw EInOutError("File \"" + Name() + "\" is already open.");
    file_ = std::fopen(file_name_.c_str(), "wb");
    if (!file_) throw EInOutError("Cannot create file \"" + Name() + "\". " + SystemError());
  }
  open_ = true;
  mode_ = TTntTextFileMode::fmWrite;
  if (encoding == TTntTextFileEncoding::encUTF8) WriteBytes(kUtf8Bom);
  if (encoding == TTntTextFileEncoding::encUTF16) WriteBytes(kUtf16Bom);
}

void TVrkTextFile::OpenAppend() {
  if (external_ || file_) {
    if (file_) throw EInOutError("File \"" + Name() + "\" is already open.");
  }
  std::FILE* probe = external_ ? nullptr : std::fopen(file_name_.c_str(), "rb");
  if (!external_ && !probe) {
    OpenWrite(TTntTextFileEncoding::encUTF8);
    return;
  }
  if (probe) std::fclose(probe);
  // Learn the encoding (and where an end-of-file mark sits) from the content.
  OpenRead();
  const TTntTextFileEncoding encoding = encoding_;
  Close();
  encoding_ = encoding;

  std::streamoff end = 0;
  std::string tail;
  if (external_) {
    external_->clear();
    external_->seekg(0, std::ios::end);
    end = external_->tellg();
  } else {
    file_ = std::fopen(file_name_.c_str(), "r+b");
    if (!file_) throw EInOutError("Cannot open file \"" + Name() + "\". " + SystemError());
    std::fseek(file_, 0, SEEK_END);
    end = std::ftell(file_);
  }
  // An end-of-file mark at the very end is overwritten by the appended text.
  const std::streamoff mark = encoding == TTntTextFileEncoding::encUTF16 ? 2 : 1;
  if (end >= mark) {
    char last[2] = {0, 0};
    if (external_) {
      external_->seekg(end - mark);
      external_->read(last, mark);
      external_->clear();
    } else {
      std::fseek(file_, static_cast<long>(end - mark), SEEK_SET);
      if (std::fread(last, 1, static_cast<std::size_t>(mark), file_) != static_cast<std::size_t>(mark))
        last[0] = 0;
    }
    if (last[0] == '\x1A' && last[1] == 0) end -= mark;
  }
  if (external_)
    external_->seekp(end);
  else
    std::fseek(file_, static_cast<long>(end), SEEK_SET);
  open_ = true;
  mode_ = TTntTextFileMode::fmWrite;
}

void TVrkTextFile::Close() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (external_ && open_ && mode_ == TTntTextFileMode::fmWrite) external_->flush();
  open_ = false;
  text_.clear();
  pos_ = 0;
}

void TVrkTextFile::Flush() {
  if (file_)
    std::fflush(file_);
  else if (external_)
    external_->flush();
}

void TVrkTextFile::CheckReading() const {
  if (!open_ || mode_ != TTntTextFileMode::fmRead)
    throw EInOutError("File \"" + Name() + "\" is not open for reading.");
}

void TVrkTextFile::CheckWriting() const {
  if (!open_ || mode_ != TTntTextFileMode::fmWrite)
    throw EInOutError("File \"" + Name() + "\" is not open for writing.");
}

void TVrkTextFile::RaiseEndOfFile() const {
  throw EEndOfFileError("No more data in file \"" + Name() + "\".");
}

bool TVrkTextFile::EndOf() const {
  CheckReading();
  return pos_ >= text_.size();
}

std::string TVrkTextFile::ReadChar() {
  if (EndOf()) RaiseEndOfFile();
  const std::size_t start = pos_;
  NextCodePoint(text_, pos_);
  return text_.substr(start, pos_ - start);
}

std::string TVrkTextFile::ReadWord() {
  CheckReading();
  while (pos_ < text_.size() && IsWordBreak(text_[pos_])) ++pos_;
  if (pos_ >= text_.size()) RaiseEndOfFile();
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !IsWordBreak(text_[pos_])) ++pos_;
  return text_.substr(start, pos_ - start);
}

int TVrkTextFile::ReadInteger() {
  const std::string word = ReadWord();
  int value = 0;
  const char* begin = word.data();
  if (*begin == '+' && word.size() > 1) ++begin;
  const auto result = std::from_chars(begin, word.data() + word.size(), value);
  if (result.ec != std::errc() || result.ptr != word.data() + word.size())
    throw EConvertError("'" + word + "' is not a valid integer value");
  return value;
}

double TVrkTextFile::ReadFloat() { return StrToFloatDot(ReadWord()); }

void TVrkTextFile::SkipWords(int count) {
  for (int i = 0; i < count; ++i) ReadWord();
}

std::string TVrkTextFile::ReadLine() {
  if (EndOf()) RaiseEndOfFile();
  const std::size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != '\r' && text_[pos_] != '\n') ++pos_;
  std::string line = text_.substr(start, pos_ - start);
  if (pos_ < text_.size()) {
    const char first = text_[pos_++];
    if (pos_ < text_.size()) {
      const char second = text_[pos_];
      if ((first == '\r' && second == '\n') || (first == '\n' && second == '\r')) ++pos_;
    }
  }
  return line;
}

std::vector<std::string> TVrkTextFile::ReadLineAsWords() { return SplitIntoWords(ReadLine()); }

void TVrkTextFile::WriteBytes(std::string_view bytes) {
  if (external_) {
    external_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!*external_) throw EInOutError("Cannot write to stream");
    if (flush_after_write_) external_->flush();
    return;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    throw EInOutError("Cannot write file \"" + Name() + "\". " + SystemError());
  if (flush_after_write_) {
    std::fflush(file_);
    fsync(fileno(file_));
  }
}

void TVrkTextFile::Write(std::string_view text) {
  CheckWriting();
  switch (encoding_) {
    case TTntTextFileEncoding::encUTF8:
      WriteBytes(text);
      break;
    case TTntTextFileEncoding::encUTF16: {
      const std::u16string units = Utf8ToUtf16(text);
      std::string bytes(units.size() * 2, '\0');
      for (std::size_t i = 0; i < units.size(); ++i) {
        bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
      }
      WriteBytes(bytes);
      break;
    }
    case TTntTextFileEncoding::encASCII:
      WriteBytes(Utf8ToWindows1252(text));
      break;
  }
}

void TVrkTextFile::Write(int value, int width) { Write(FormatDot("%*d", {width, value})); }

void TVrkTextFile::Write(double value) { Write(FloatToStrDot(value)); }

void TVrkTextFile::Write(double value, int width, int decimals) {
  Write(FormatDot("%*.*f", {width, decimals, value}));
}

void TVrkTextFile::Write(double value, int significant_digits) {
  Write(FormatDot("%.*e", {significant_digits, value}));
}

void TVrkTextFile::Write(std::initializer_list<TArrayValue> values, std::string_view separator) {
  Write(ArrayToWStr(values, separator));
}

void TVrkTextFile::WriteLine(std::string_view text) {
  CheckWriting();
  Write(std::string(text) + "\r\n");
}

void TVrkTextFile::WriteLine() { WriteLine(std::string_view()); }

void TVrkTextFile::WriteLine(std::initializer_list<TArrayValue> values, std::string_view separator) {
  WriteLine(ArrayToWStr(values, separator));
}

void TVrkTextFile::WriteLineAutoSeparated(std::initializer_list<TArrayValue> values, bool auto_separate) {
  WriteLine(ArrayToWStr(values, auto_separate ? "\t" : ""));
}

}  // namespace vrk::runtime
