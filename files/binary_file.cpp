/*
 * Opens, edits and saves block files: an 80-byte header followed by named blocks, in a binary or a
 * text form. Opening tries the binary reader first and turns to the text reader only when that
 * fails and the first line is the banner. An object held in memory gives up its file and lock
 * after loading, whereas a lazily read one keeps the stream and the lock hold until destruction.
 * Saving accepts only objects held in memory, adds the application lines, and then replaces the
 * target through a temporary file under the write hold. The hold flags and the lock object are
 * shared by loading, saving and the destructor, so every acquire sets its flag and ReleaseHold
 * undoes it.
 */
#include "files/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "files/block_stream.h"
#include "files/block_text_form.h"
#include "files/container_block.h"
#include "files/files_errors.h"
#include "files/lock_holders.h"
#include "files/numerical_block.h"
#include "files/text_block.h"
#include "runtime/date_time.h"
#include "runtime/encodings.h"
#include "runtime/errors.h"
#include "runtime/system_lock.h"
#include "runtime/text_file.h"
#include "runtime/text_utils.h"
#include "runtime/version_info.h"

namespace vrk::files {

namespace {

constexpr char kHeaderPad = '\x1A';
// Matches the five lines that WriteApplicationBlock adds per save; ReadApplicationBlock refuses a
// block with fewer, so the two must change together.
constexpr std::size_t kApplicationLines = 5;

}  // namespace

namespace {

// Guards gLockRetryPolicy, which any thread may replace while another one is making a lock.
std::mutex gLockRetryMutex;
runtime::TLockRetryPolicy gLockRetryPolicy{10, std::chrono::milliseconds(200), {}};

// Returns a copy made under the mutex, so the caller can use it after the mutex is free.
runtime::TLockRetryPolicy BlockFileLockRetryPolicy() {
  std::lock_guard<std::mutex> lock(gLockRetryMutex);
  return gLockRetryPolicy;
}

}  // namespace

runtime::TLockRetryPolicy SetBlockFileLockRetryPolicy(runtime::TLockRetryPolicy policy) {
  std::lock_guard<std::mutex> lock(gLockRetryMutex);
  // After the swap the parameter holds the former policy, which is what the caller gets back and
  // can later use to restore it.
  std::swap(gLockRetryPolicy, policy);
  return policy;
}

std::string BlockFileLockName(const std::string& fileName) {
  std::string name = fileName;
  // The prefix has to go before the loop turns its backslashes into underscores, or it would no
  // longer match. For example, "\\?\C:\Data\A.bin" becomes "c:_data_a.bin". Forward slashes and
  // non-ASCII letters stay as they are.
  if (name.rfind("\\\\?\\", 0) == 0) name.erase(0, 4);
  for (char& c : name) {
    if (c == '\\') c = '_';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

namespace {

std::string UpperAscii(std::string_view text) { return UpperCaseName(text); }

// The text of a text-form file as UTF-8: the byte-order mark decides the
// encoding (EF BB BF UTF-8, FF FE UTF-16 little-endian, none: 8-bit ANSI).
std::string DecodeTextFile(const std::string& bytes) {
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) {
    // Integer division drops an odd last byte: 7 bytes give (7 - 2) / 2 = 2 units. The units are
    // then copied in file order, which fits a little-endian host.
    std::u16string units((bytes.size() - 2) / 2, u'\0');
    std::memcpy(units.data(), bytes.data() + 2, units.size() * 2);
    return runtime::Utf16ToUtf8(units);
  }
  return runtime::Windows1252ToUtf8(bytes);
}

// The start of a file as a text form would read it.
struct TFileStart {
  // The first line, trimmed and upper-cased.
  std::string FirstLine;
  // The first 4096 bytes read as text: not empty, and no control characters
  // but tab, CR and LF once decoded. A binary block file never does: its
  // header is padded with 0x1A and block sizes hold zero bytes.
  bool ReadsAsText = false;
};

TFileStart ReadFileStart(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // Cuts the buffer to what was really read. A file that is empty or cannot be opened leaves no
  // text, and so ReadsAsText stays false.
  head.resize(static_cast<std::size_t>(in.gcount()));
  const std::string text = DecodeTextFile(head);
  TFileStart start;
  const std::string_view first = std::string_view(text).substr(0, text.find_first_of("\r\n"));
  start.FirstLine = UpperAscii(TrimBlanksAndControls(first));
  start.ReadsAsText = !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters;
    // the cast keeps accented and multi-byte text acceptable.
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F;
  });
  return start;
}

// At most "limit" bytes of the UTF-8 text "text", cut at a character
// boundary and marked with "..." when cut.
std::string Shortened(const std::string& text, std::size_t limit) {
  // Past this test text[limit] exists, so the loop below may look at it. It steps back over UTF-8
  // continuation bytes (10xxxxxx): if byte 200 is the second byte of a character, the cut falls at
  // 199 and the whole character is left out. The dots come on top of the limit.
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

// The lines of a text-form file, decoded as its byte-order mark says.
std::vector<std::string> ReadTextLines(const std::string& fileName) {
  runtime::TVrkTextFile textFile(fileName);
  textFile.OpenRead();
  std::vector<std::string> lines;
  while (!textFile.EndOf()) lines.push_back(textFile.ReadLine());
  return lines;
}

// Splits a version text at dots and blanks; double quotes group.
std::vector<std::string> SplitVersion(std::string_view text) {
  std::vector<std::string> parts;
  std::string current;
  bool quoted = false;
  bool any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == '.' || c == ' ')) {
      parts.push_back(current);
      current.clear();
      any = false;
    } else {
      current.push_back(c);
      any = true;
    }
  }
  // The last part has no separator after it. It is added even when empty if something came before
  // it, so "1.2." has three parts, while an empty text has none. "any" lets a lone pair of quotes
  // count as one empty part.
  if (any || !parts.empty()) parts.push_back(current);
  return parts;
}

// Lenient reading of one version part: whatever is not a plain decimal that fits an int becomes 0,
// as do "", "-" and "x7".
int DecimalOrZero(const std::string& text) {
  // Ten characters at most keep std::stoll from overflowing; the range test at the end then
  // handles values such as "2147483648", which has ten digits but exceeds an int.
  if (text.empty() || text.size() > 10) return 0;
  std::size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (start == text.size()) return 0;
  for (std::size_t i = start; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return 0;
  const long long value = std::stoll(text);
  return (value > 0x7FFFFFFF || value < -0x7FFFFFFFLL - 1) ? 0 : static_cast<int>(value);
}

}  // namespace

// The other constructors delegate here, so FContainer is set from the start and the forwarding
// methods can use it without a null test.
TBinaryFile::TBinaryFile()
    : FHeader(static_cast<std::size_t>(kFileHeaderSize), kHeaderPad),
      FContainer(std::make_unique<TBlocksContainer>()) {}

TBinaryFile::TBinaryFile(const std::string& fileName, bool inMemory)
    : TBinaryFile(fileName, inMemory ? cmInMemory : cmIndexOnDemand, imFullIndex) {}

// Once the delegated constructor has finished, the object counts as constructed. An exception from
// LoadFromFile therefore runs the destructor, which frees the stream and any hold still kept.
TBinaryFile::TBinaryFile(const std::string& fileName, TCacheMode cacheMode, TIndexMode indexMode, TFileAccess access,
                         TTextReadUser* textReadUser)
    : TBinaryFile() {
  FCacheMode = cacheMode;
  FIndexMode = indexMode;
  // Must come before loading, because LoadFromBinaryFile picks the kind of hold and decides
  // whether to keep the file open from the normalised cache mode.
  NormalizeCacheAndIndexMode(FCacheMode, FIndexMode);
  FFileName = fileName;
  LoadFromFile(access, textReadUser);
}

TBinaryFile::~TBinaryFile() {
  // Blocks refer to the stream: free them first.
  FContainer.reset();
  // The stream goes before the hold, so that no other process gets the lock while this object
  // still has the file open.
  FReadStream.reset();
  try {
    ReleaseHold();
  } catch (...) {
    // A failed release cannot be reported from a destructor; the lock's own
    // destructor reports and releases what is left.
  }
}

void TBinaryFile::SetHeader(std::string_view text) {
  FHeader.assign(static_cast<std::size_t>(kFileHeaderSize), kHeaderPad);
  // Replaces as many bytes as it inserts, so the length stays 80. A text of 100 bytes is cut to 79
  // and byte 79 keeps the pad.
  FHeader.replace(0, std::min<std::size_t>(text.size(), kFileHeaderSize - 1), text.substr(0, kFileHeaderSize - 1));
}

// Makes FMutexProvider the lock for "fileName" without acquiring it. A lock of the same name is
// reused; for another name, as when saving elsewhere, any hold is released before the old lock is
// dropped. The retry policy is read only when a lock is made.
void TBinaryFile::PrepareFileLock(const std::string& fileName) {
  const std::string name = BlockFileLockName(fileName);
  if (FMutexProvider && FMutexProvider->MutexName() != name) {
    ReleaseHold();
    FMutexProvider.reset();
  }
  if (!FMutexProvider)
    FMutexProvider = std::make_unique<runtime::TGlobalMultiReadExclusiveWriteLock>(name, BlockFileLockRetryPolicy());
}

void TBinaryFile::ReleaseHold() {
  if (!FMutexProvider) return;
  if (FHoldsRead) {
    // The flag is cleared before the release, so a release that throws is not attempted a second
    // time by the destructor.
    FHoldsRead = false;
    FMutexProvider->ReleaseRead();
  }
  if (FHoldsWrite) {
    FHoldsWrite = false;
    FMutexProvider->ReleaseWrite();
  }
}

// The binary attempt reports an unreadable file through "failure" instead of throwing, which
// leaves room to try the text form. That reason is used only in the last error, when the file is
// neither the text form nor plain text.
void TBinaryFile::LoadFromFile(TFileAccess access, TTextReadUser* textReadUser) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(FFileName, error)) throw EInOutError("File not found: " + FFileName);
  FStorageMode = smBinary;
  std::string failure;
  if (LoadFromBinaryFile(access, failure)) return;
  const TFileStart start = ReadFileStart(FFileName);
  // Both sides are trimmed and upper-cased, so the banner is accepted in any letter case and with
  // blanks around it.
  if (start.FirstLine == UpperAscii(TrimBlanksAndControls(kTextBanner))) {
    LoadFromTextFile(textReadUser != nullptr ? *textReadUser : FRecordingUser);
    FStorageMode = smText;
    return;
  }
  // A file of text is most likely a text form with a wrong first line: name
  // that line rather than what a binary reader made of its bytes. Only a
  // file too short for a binary header may as well be a cut binary file.
  if (start.ReadsAsText) {
    std::string message = "File \"" + FFileName + "\": Expected to find header in the file, but found\r\n   \"" +
                          Shortened(start.FirstLine, 200) +
                          "\"\r\ninstead. This file is not a correct Gorvan data file.";
    std::error_code error;
    const auto size = std::filesystem::file_size(FFileName, error);
    if (!error && size < static_cast<std::uintmax_t>(kFileHeaderSize))
      message +=
          " Nor is it a binary one: it holds " + std::to_string(size) + " bytes, fewer than the 80-byte file header.";
    throw EInOutError(message);
  }
  throw EInOutError("File \"" + FFileName + "\" is not a valid Gorvan file: " + failure);
}

// Returns false with a reason in "failure" when the content cannot be read as binary, but throws
// when the lock is not had or memory runs out. On true the hold and stream remain, except in
// cmInMemory.
bool TBinaryFile::LoadFromBinaryFile(TFileAccess access, std::string& failure) {
  // The write hold is taken only for cmNoCache with faReadWrite; with any other cache mode a
  // request for faReadWrite is served as reading.
  const bool writes = FCacheMode == cmNoCache && access == faReadWrite;
  PrepareFileLock(FFileName);
  if (writes ? !FMutexProvider->AcquireWrite() : !FMutexProvider->AcquireRead())
    throw EInOutError(LockedFileMessage(FFileName, *FMutexProvider, writes));
  (writes ? FHoldsWrite : FHoldsRead) = true;
  bool ok = false;
  try {
    std::unique_ptr<TBlockStream> stream;
    if (writes) {
      // If the file cannot be opened with the first setting, it is opened as for reading; the
      // write hold already taken is kept.
      try {
        stream = std::make_unique<TBlockStream>(FFileName, true);
      } catch (const EInOutError&) {
        stream = std::make_unique<TBlockStream>(FFileName, false);
      }
    } else {
      stream = std::make_unique<TBlockStream>(FFileName, false);
    }
    if (stream->Size() < kFileHeaderSize) {
      failure = "it holds " + std::to_string(stream->Size()) +
                " bytes, fewer than the 80-byte file header, and is not in the text form either";
    } else {
      std::string header(static_cast<std::size_t>(kFileHeaderSize), '\0');
      stream->ReadAt(0, header.data(), header.size(), "the file header");
      // Keeps the rule that byte 79 is the pad, whatever the file holds there.
      header[kFileHeaderSize - 1] = kHeaderPad;
      // The banner is looked for anywhere in the header, not just at its start, since a byte-order
      // mark may stand before it.
      if (header.find(kTextBanner) != std::string::npos) {
        failure = "its header holds the banner of the text form";
      } else {
        // Blocks are read into a local container and moved into the members only after success. A
        // failed attempt leaves the object with its empty container and old header, ready for the
        // text form.
        auto container = std::make_unique<TBlocksContainer>();
        std::int64_t position = kFileHeaderSize;
        // Reading starts behind the header, and the length passed is what remains: a file of 200
        // bytes leaves 120 for blocks.
        container->ReadContentsFromBinary(*stream, position, FCacheMode, FIndexMode, stream->Size() - kFileHeaderSize,
                                          0);
        FHeader = std::move(header);
        FContainer = std::move(container);
        FReadStream = std::move(stream);
        ok = true;
      }
    }
  } catch (const EFilesError& e) {
    failure = e.what();
  } catch (const runtime::EVrkError& e) {
    failure = e.what();
  } catch (const std::bad_alloc&) {
    // Memory ran out, the file may be sound: the caller tells the user so
    // (nor would a text form read).
    FReadStream.reset();
    ReleaseHold();
    throw;
  }
  // In cmInMemory the values are already read, so neither file nor lock is needed. In the other
  // modes both must stay, as the blocks still read from the stream.
  if (!ok || FCacheMode == cmInMemory) {
    FReadStream.reset();
    ReleaseHold();
  }
  return ok;
}

void TBinaryFile::LoadFromTextFile(TTextReadUser& user) {
  // The text form is read whole, so whatever modes were asked for are replaced; the object becomes
  // writable and the hold can end with this method.
  FCacheMode = cmInMemory;
  FIndexMode = imFullIndex;
  PrepareFileLock(FFileName);
  if (!FMutexProvider->AcquireRead()) throw EInOutError(LockedFileMessage(FFileName, *FMutexProvider, false));
  FHoldsRead = true;
  try {
    std::vector<std::string> lines;
    try {
      lines = ReadTextLines(FFileName);
    } catch (const runtime::EVrkError& e) {
      throw EInOutError("File \"" + FFileName + "\" is not a valid Gorvan file: " + e.what());
    }
    TTextFormReader reader(lines, user);
    std::string line;
    reader.ReadLine(line);
    // The banner is tested again because ReadFileStart looked at the file without a hold, and it
    // may have been replaced since.
    const std::string banner = UpperAscii(TrimBlanksAndControls(line));
    if (banner != UpperAscii(kTextBanner))
      throw EInOutError("File \"" + FFileName + "\": Expected to find header in the file, but found\r\n   \"" + banner +
                        "\"\r\ninstead. This file is not a correct Gorvan data file.");
    if (!reader.ReadLine(line))
      throw EInOutError("File \"" + FFileName + "\" is not a valid Gorvan file: No more data in file \"" + FFileName +
                        "\" (the header line is missing).");
    // The header is stored with one byte per character, so the UTF-8 line is converted before
    // SetHeader cuts it at 79 bytes. TextImage converts the other way.
    SetHeader(runtime::Utf8ToWindows1252(line));
    auto container = std::make_unique<TBlocksContainer>();
    try {
      container->ReadContentsFromText(reader, -1, 0);
    } catch (const EFilesError& e) {
      throw EInOutError("File \"" + FFileName + "\" is not a valid Gorvan file: " + e.what());
    }
    FContainer = std::move(container);
  } catch (...) {
    ReleaseHold();
    throw;
  }
  ReleaseHold();
}

TVirtualBlock* TBinaryFile::GetByName(std::string_view blockName, TBlockType blockType) {
  return FContainer->GetByName(blockName, blockType);
}
int TBinaryFile::IndexOf(std::string_view blockName, TBlockType blockType) {
  return FContainer->IndexOf(blockName, blockType);
}
TVirtualBlock& TBinaryFile::Add(std::string_view blockName, TBlockType blockType) {
  return FContainer->Add(blockName, blockType);
}
void TBinaryFile::Move(int oldPosition, int newPosition) { FContainer->Move(oldPosition, newPosition); }
void TBinaryFile::Delete(int blockNr) { FContainer->Delete(blockNr); }
void TBinaryFile::Delete(std::string_view blockName, TBlockType blockType) { FContainer->Delete(blockName, blockType); }
TVirtualBlock& TBinaryFile::Get(int blockNr) { return FContainer->Get(blockNr); }
int TBinaryFile::Count() { return FContainer->Count(); }

TDataBlock& TBinaryFile::GetOrCreateDataBlock(std::string_view blockName, TBlockType blockType, bool clearIfNotEmpty) {
  // Containers are refused up front, since the cast to TDataBlock below would otherwise fail with
  // std::bad_cast.
  if (blockType == btContainer)
    throw EBlockError("Block \"" + FullBlockName(blockName, blockType) + "\" is a container, not a data block");
  TVirtualBlock* block = GetByName(blockName, blockType);
  if (block == nullptr) block = &Add(blockName, blockType);
  auto& data = dynamic_cast<TDataBlock&>(*block);
  if (clearIfNotEmpty && data.Count() > 0) data.Clear();
  return data;
}

namespace {
// "TBlock" and "type" must belong together, such as TIntegerBlock with btInteger, because the
// final static_cast is not checked at run time.
template <typename TBlock>
TBlock& FindValueBlock(TBinaryFile& file, std::string_view name, TBlockType type) {
  TVirtualBlock* block = file.GetByName(name, type);
  if (block == nullptr) throw EBlockError("Block \"" + std::string(name) + "\" not present in file");
  return static_cast<TBlock&>(*block);
}

// Accepts 0 to Count() - 1, so an empty block refuses every index. The getters call it before they
// touch a value.
template <typename TBlock>
void CheckValueIndex(TBlock& block, std::string_view name, int index) {
  if (index < 0 || index >= block.Count())
    throw runtime::EIndexOutOfBounds("Block \"" + std::string(name) +
                                     "\": index out of bounds: " + std::to_string(index));
}
}  // namespace

std::int32_t TBinaryFile::GetIntValue(std::string_view name, int index) {
  auto& block = FindValueBlock<TIntegerBlock>(*this, name, btInteger);
  CheckValueIndex(block, name, index);
  return block.GetValue(index);
}

double TBinaryFile::GetDblValue(std::string_view name, int index) {
  auto& block = FindValueBlock<TDoubleBlock>(*this, name, btDouble);
  CheckValueIndex(block, name, index);
  return block.GetValue(index);
}

void TBinaryFile::SetIntValue(std::string_view name, int index, std::int32_t value) {
  auto& block = static_cast<TIntegerBlock&>(GetOrCreateDataBlock(name, btInteger, false));
  // Only the lower bound is tested, where the getters test both, because setting a value may
  // lengthen the block.
  if (index < 0)
    throw runtime::EIndexOutOfBounds("Block \"" + std::string(name) +
                                     "\": index out of bounds: " + std::to_string(index));
  // Setting past the end appends zeros up to the value.
  block.SetValue(index, value);
}

void TBinaryFile::SetDblValue(std::string_view name, int index, double value) {
  auto& block = static_cast<TDoubleBlock&>(GetOrCreateDataBlock(name, btDouble, false));
  if (index < 0)
    throw runtime::EIndexOutOfBounds("Block \"" + std::string(name) +
                                     "\": index out of bounds: " + std::to_string(index));
  // Setting past the end appends zeros up to the value.
  block.SetValue(index, value);
}

// Adds to the block without clearing it, so the lines of earlier saves stay and two saves leave
// ten. ReadApplicationBlock searches from the end for that reason.
void TBinaryFile::WriteApplicationBlock() {
  if (FCacheMode != cmInMemory) return;
  auto& block = static_cast<TTextBlock&>(GetOrCreateDataBlock(kApplicationBlockName, btText, false));
  const runtime::TWriterStamp& writer = runtime::WriterStamp();
  std::error_code error;
  // With an error code, a current directory that cannot be found gives an empty text instead of an
  // exception that would stop the save.
  const std::string current = std::filesystem::current_path(error).string();
  block.Add("DateTime=" + runtime::NowAsLocalISOText());
  block.Add("WrittenBy=" + writer.ExecutableName);
  block.Add("Version=" + writer.Version.AsText());
  block.Add("AppLocation=" + writer.ExecutableFolder);
  block.Add("CurrentDir=" + current);
}

void TBinaryFile::WriteBinary(TBlockSink& sink) {
  sink.Write(FHeader.data(), FHeader.size());
  FContainer->WriteContentsToBinary(sink);
  // A char array rather than a string, so that sizeof also writes the closing zero bytes and adds
  // no terminator.
  static constexpr char kEndBlock[kBlockHeaderSize] = {'$', '$', 'E', 'N', 'D', 'O', 'F', 'F',
                                                       'I', 'I', '#', '#', 0,   0,   0,   0};
  sink.Write(kEndBlock, sizeof kEndBlock);
}

std::string TBinaryFile::BinaryImage() {
  TStringBlockSink sink;
  WriteBinary(sink);
  return sink.Bytes();
}

std::string TBinaryFile::TextImage(bool includeLineNumbers) {
  // The byte-order mark makes DecodeTextFile take the file as UTF-8 when it is opened again.
  std::string text = "\xEF\xBB\xBF";
  TTextFormWriter writer(text);
  writer.WriteLine(kTextBanner);
  // LoadFromTextFile takes exactly one line after the banner as the header. Line breaks inside it
  // therefore become blanks, and the line is written even when trimming leaves nothing.
  std::string headerText(TrimBlanksAndControls(std::string_view(FHeader).substr(0, kFileHeaderSize - 1)));
  for (char& c : headerText)
    if (c == '\r' || c == '\n') c = ' ';
  writer.WriteLine(runtime::Windows1252ToUtf8(headerText));
  FContainer->WriteContentsToText(writer, includeLineNumbers);
  return text;
}

void TBinaryFile::CheckSavable(const std::string& fileName) const {
  if (FCacheMode != cmInMemory)
    throw EBlockError("File \"" + FFileName + "\" was opened for reading only and can not be saved as \"" + fileName +
                      "\"");
}

// Works in the order lock, temporary file, permissions, content, sync, close, rename. A failure
// before the rename removes the temporary file, releases the hold and passes the exception on,
// with the target untouched.
void TBinaryFile::WriteFileAtomically(const std::string& fileName, const std::function<void(TBlockSink&)>& write,
                                      bool binary) {
  PrepareFileLock(fileName);
  if (!FMutexProvider->AcquireWrite())
    throw EFCreateError("The process cannot write to file " + fileName +
                        " because it is being used by another process.");
  FHoldsWrite = true;
  try {
    const std::filesystem::path target(fileName);
    // The temporary file lies in the target's own directory because rename cannot cross file
    // systems. For "/data/a.bin" the pattern is "/data/.a.bin.XXXXXX"; mkstemp replaces the X's in
    // place, so "temporary" then holds the real name.
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    if (target.parent_path().empty()) temporary = "." + target.filename().string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
      throw EFCreateError("Cannot create a temporary file beside \"" + fileName + "\": " + std::strerror(errno));
    try {
      // Keep the permissions of the file that is replaced; a new file gets
      // the usual ones.
      struct stat info {};
      // mkstemp creates the file for its owner alone, so the final permissions have to be worked
      // out and set before the rename.
      mode_t mode;
      if (::stat(fileName.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
      } else {
        // The mask can be read only by setting it, so it is set to 0 and put back at once. With a
        // mask of 022 a new file gets 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
      }
      ::fchmod(fd, mode);
      TFileBlockSink sink(fd, fileName);
      write(sink);
      // Flushing must precede fsync, which covers only what has reached the descriptor. Both
      // precede the rename, so the name does not pass to content that is still unwritten.
      sink.Flush();
      if (::fsync(fd) != 0) throw EFCreateError("Cannot write to file \"" + fileName + "\": " + std::strerror(errno));
      // Some file systems report a failed write only at close, so its result counts as part of the
      // save.
      if (::close(fd) != 0) throw EFCreateError("Cannot write to file \"" + fileName + "\": " + std::strerror(errno));
    } catch (...) {
      ::close(fd);
      ::unlink(temporary.c_str());
      throw;
    }
    if (::rename(temporary.c_str(), fileName.c_str()) != 0) {
      // Saved first, because unlink may overwrite errno before the message is built.
      const int error = errno;
      ::unlink(temporary.c_str());
      throw EFCreateError("Cannot replace file \"" + fileName + "\": " + std::strerror(error));
    }
  } catch (...) {
    ReleaseHold();
    throw;
  }
  ReleaseHold();
  // Form and name change only after a successful rename, so a later Save() goes to the file
  // written here, while a failed save keeps the former ones.
  FStorageMode = binary ? smBinary : smText;
  FFileName = fileName;
}

void TBinaryFile::SaveAsBinary(const std::string& fileName) {
  // Comes first, so that a refused save adds no application lines.
  CheckSavable(fileName);
  WriteApplicationBlock();
  WriteFileAtomically(
      fileName, [this](TBlockSink& sink) { WriteBinary(sink); }, true);
}

void TBinaryFile::SaveAsText(const std::string& fileName, bool includeLineNumbers) {
  CheckSavable(fileName);
  WriteApplicationBlock();
  // The whole text is built before any lock or file is touched, so a block that cannot be written
  // as text fails early. It follows WriteApplicationBlock so that the new lines are included.
  const std::string text = TextImage(includeLineNumbers);
  WriteFileAtomically(
      fileName, [&text](TBlockSink& sink) { sink.Write(text.data(), text.size()); }, false);
}

void TBinaryFile::Save() {
  if (FFileName.empty()) throw EInOutError("TBinaryFile doesn't have a file name to save to.");
  if (FStorageMode == smText)
    SaveAsText(FFileName, false);
  else
    SaveAsBinary(FFileName);
}

TApplicationBlockRec TBinaryFile::ReadApplicationBlock() {
  const std::string blockName(kApplicationBlockName);
  // A dynamic_cast of a null pointer gives null, so the one test below covers a missing block as
  // well as one of another class.
  auto* block = dynamic_cast<TTextBlock*>(GetByName(blockName, btText));
  if (block == nullptr)
    throw EReadApplicationBlock("Application block '" + blockName + "' not found in " + FFileName + "!");
  const int count = block->Count();
  if (count < static_cast<int>(kApplicationLines))
    throw EReadApplicationBlock("Invalid size of block '" + blockName + "' in " + FFileName +
                                "! (should be at least: " + std::to_string(kApplicationLines) + ")");
  // Searches from the last line back, so the latest save wins. Keys match in any letter case,
  // lines without "=" are skipped, and only the first "=" splits: "AppLocation=/a=b" gives "/a=b".
  // A missing key gives an empty text.
  auto lastValue = [&](std::string_view key) {
    const std::string upperKey = UpperAscii(key);
    for (int i = count; i-- > 0;) {
      const std::string line = block->GetStringValue(i);
      const std::size_t equals = line.find('=');
      if (equals != std::string::npos && UpperAscii(line.substr(0, equals)) == upperKey) return line.substr(equals + 1);
    }
    return std::string();
  };
  TApplicationBlockRec result;
  result.WrittenBy = lastValue("WrittenBy");
  result.AppLocation = lastValue("AppLocation");
  result.CurrentDir = lastValue("CurrentDir");
  const std::vector<std::string> parts = SplitVersion(lastValue("Version"));
  // A missing or empty version splits into no parts and is refused here too.
  if (parts.size() != 4)
    throw EReadApplicationBlock("Corrupt version-info in application block '" + blockName + "' in " + FFileName + "!");
  result.VersionInfo = {DecimalOrZero(parts[0]), DecimalOrZero(parts[1]), DecimalOrZero(parts[2]),
                        DecimalOrZero(parts[3])};
  return result;
}

bool TBinaryFile::TryReadApplicationBlock(TApplicationBlockRec& applicationBlock) {
  try {
    // The caller's record is assigned only after a complete read, so it is unchanged when false is
    // returned. Exceptions of other types pass through.
    applicationBlock = ReadApplicationBlock();
    return true;
  } catch (const EReadApplicationBlock&) {
    return false;
  }
}

}  // namespace vrk::files
