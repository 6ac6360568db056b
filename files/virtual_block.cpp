/*
 * Carries out what blocks of different kinds share when they are read and written, in the binary
 * and the text form, and leaves the contents themselves to virtual methods. Loading stores the
 * modes and the stream fields first and then calls the reading method, so a derived class finds
 * them set. Binary saving checks name and size before the first byte goes out. The data-block half
 * builds copying and the text form on Count, Insert, IsValid and DoSetCapacity, with one value per
 * line.
 */
#include "files/virtual_block.h"

#include <optional>

#include "files/block_stream.h"
#include "files/block_text_form.h"
#include "files/files_errors.h"
#include "runtime/errors.h"

namespace vrk::files {

TVirtualBlock::TVirtualBlock(std::string_view name, TBlockType type) : FName(UpperCaseName(name)), FType(type) {}

TVirtualBlock::~TVirtualBlock() = default;

void TVirtualBlock::SetName(std::string_view name) {
  std::string upper = UpperCaseName(name);
  if (upper == FName) return;
  // Raises before FName changes, so a refused name leaves the block as it was and OnChangeName is
  // not called.
  CheckNotEndBlockName(upper, FType, "renamed");
  FName = std::move(upper);
  if (OnChangeName) OnChangeName(*this);
}

std::string TVirtualBlock::FullName() const { return FullBlockName(FName, FType); }

// Identity is the fallback: a class that does not override this is equal to nothing but itself.
bool TVirtualBlock::Equals(TVirtualBlock& other) { return this == &other; }

void TVirtualBlock::LoadFromBinary(TBlockStream& stream, std::int64_t& position, TCacheMode cacheMode,
                                   std::int64_t containedBytes, int depth) {
  // Starts from the index mode the block already has. The local copy leaves FIndexMode untouched
  // until the other overload stores both modes, which it does just as they are given.
  TIndexMode indexMode = FIndexMode;
  NormalizeCacheAndIndexMode(cacheMode, indexMode);
  LoadFromBinary(stream, position, cacheMode, indexMode, containedBytes, depth);
}

void TVirtualBlock::LoadFromBinary(TBlockStream& stream, std::int64_t& position, TCacheMode cacheMode,
                                   TIndexMode indexMode, std::int64_t containedBytes, int depth) {
  FCacheMode = cacheMode;
  FIndexMode = indexMode;
  // A block may be loaded again; a flag left from an earlier load would claim values that do not
  // belong to the new stream.
  FCached = false;
  FSizeOfContentsRead = containedBytes;
  FReadStream = &stream;
  FStreamStartPos = position;
  ReadContentsFromBinary(stream, position, depth);
  // Tested after the read, since the pointer is needed during it. A block in memory then no longer
  // depends on the life of the stream, while the other modes keep the pointer for later reads.
  if (FCacheMode == cmInMemory) FReadStream = nullptr;
}

void TVirtualBlock::SaveToBinary(TBlockSink& sink) {
  // A block read from a file whose header spelt the name in lower case
  // bears the end block's name; writing it would end the file there.
  CheckNotEndBlockName(FName, FType, "written");
  // Must equal the number of bytes WriteContentsToBinary writes: the header states it, and a
  // reader finds the next block by it.
  const std::int64_t size = SizeOfWrittenContents();
  // The header has 16 bytes: "$$", seven name characters, the type letter, "##" and a 4-byte size,
  // as in "$$UNITS__T##". A name of another length would shift the size field.
  if (FName.size() != kBlockNameLength)
    throw EBlockError("Block \"" + FullName() + "\" cannot be written: a block name has exactly " +
                      std::to_string(kBlockNameLength) + " characters");
  // The size field is a signed 32-bit number, so the cast below relies on this test.
  if (size >= kMaxBlockContentsBytes)
    throw EBlockError("Block \"" + FullName() + "\" cannot be written: its " + std::to_string(size) +
                      " bytes exceed the 2 GiB limit of the file format");
  std::string header = "$$" + FullName() + "##";
  sink.Write(header.data(), header.size());
  sink.WriteInt32(static_cast<std::int32_t>(size));
  WriteContentsToBinary(sink);
}

void TVirtualBlock::LoadFromText(TTextFormReader& reader, int depth) {
  FCacheMode = cmInMemory;
  FIndexMode = imFullIndex;
  FReadStream = nullptr;
  std::string line;
  reader.ReadLine(line);
  const std::string_view trimmed = TrimBlanksAndControls(line);
  const std::size_t word = UpperCaseName(trimmed).find("VALUES");
  // At position 0 the word has no count before it, so that line is refused like one without the
  // word.
  if (word == std::string::npos || word == 0) {
    ReportTextError(reader, "ReadBlockSizeFromText",
                    "Found \"" + std::string(trimmed) + "\" instead of block size specification.");
    return;
  }
  // For "12  values" the first blank is at 2, which leaves "12". In "12values" there is no blank,
  // so the whole text is taken and fails the digit test below.
  std::string_view countText = trimmed.substr(0, trimmed.find(' '));
  countText = TrimBlanksAndControls(countText);
  long long count = -1;
  // Ten characters are enough for 2147483647 and keep std::stoll from overflowing. 9999999999
  // passes here and is refused by the range test; a sign fails the digit test.
  bool valid = !countText.empty() && countText.size() <= 10;
  for (char c : countText) valid = valid && c >= '0' && c <= '9';
  if (valid) count = std::stoll(std::string(countText));
  if (!valid || count > 0x7FFFFFFF) {
    ReportTextError(reader, "LoadFromText", "Found invalid block size \"" + std::string(countText) + "\".");
    return;
  }
  ReadContentsFromText(reader, static_cast<int>(count), depth);
  const int actual = Count();
  if (actual != count)
    ReportTextError(reader, "LoadFromText",
                    "The expected number of values (" + std::to_string(count) +
                        ") is different from the actual number of values (" + std::to_string(actual) + ").");
}

void TVirtualBlock::SaveToText(TTextFormWriter& writer, bool includeLineNumbers) {
  writer.WriteLine(FName);
  writer.WriteLine(std::string(1, BlockTypeToLetter(FType)));
  writer.WriteLine(std::to_string(Count()) + "  values");
  WriteContentsToText(writer, includeLineNumbers);
  writer.WriteLine("# End of " + FullName());
}

// Goes by the cache mode and not by FCached: a block whose values were cached on demand stays
// read-only.
void TVirtualBlock::CheckWritable() const {
  if (FCacheMode != cmInMemory) throw EBlockError("Block \"" + FullName() + "\" can not be written to!");
}

void TVirtualBlock::CheckPosition(std::int64_t position, std::int64_t count) const {
  if (position < 0 || position >= count)
    throw runtime::EIndexOutOfBounds("Block \"" + FullName() + "\": index out of bounds: " + std::to_string(position) +
                                     " (the block holds " + std::to_string(count) + " values)");
}

void TVirtualBlock::ReportTextError(TTextFormReader& reader, std::string_view routine,
                                    const std::string& message) const {
  reader.ReportError(routine, FullName(), message);
}

// Clear runs first, so a read-only target raises before anything is copied. "block" must be
// another block, as this one is empty by the time Count is asked.
void TDataBlock::DuplicateBlockData(TDataBlock& block) {
  Clear();
  AddFromBlock(block, 0, block.Count());
}

void TDataBlock::SetCapacity(int capacity) {
  CheckWritable();
  if (capacity < 0)
    throw runtime::EIndexOutOfBounds("Block \"" + FullName() + "\": negative capacity " + std::to_string(capacity));
  DoSetCapacity(capacity);
}

void TDataBlock::ReadContentsFromText(TTextFormReader& reader, int count, int) {
  // Reserve no more than the text can hold: a damaged count line must not
  // make the reader allocate for values that are not there.
  DoSetCapacity(0);
  std::string line;
  // Value lines seen, skipped ones too: a numbered line must bear this
  // number, or a line written twice or left out would shift every later
  // value onto another place.
  std::int64_t position = 0;
  // Count is tested before ReadLine, so once the block is full no further line is taken from the
  // reader.
  while (Count() < count && reader.ReadLine(line)) {
    if (!line.empty() && line.front() == '#') continue;
    ++position;
    // Numbers start at 1, as position is raised first: a third value line numbered 4 raises,
    // because position is 3. Lines without a number are accepted as they come.
    if (const std::optional<std::int64_t> number = ValueLineNumber(line); number && *number != position)
      throw EBlockFileError("Block \"" + FullName() + "\", line " + std::to_string(reader.LineNumber()) +
                            ": the value line is numbered " +
                            std::string(TrimBlanksAndControls(line.substr(0, line.find(':')))) +
                            ", but it holds value " + std::to_string(position) + " of the block");
    const std::string_view value = StripLineNumber(line);
    // A skipped line has raised position but adds no value, so Count can lag behind position from
    // here on.
    if (IsValid(value)) {
      Add(value);
    } else if (!reader.AskSkipInvalidValue(value)) {
      // Keeps the values read so far; Count is still below count, so LoadFromText reports the
      // difference.
      break;
    }
  }
}

void TDataBlock::WriteContentsToText(TTextFormWriter& writer, bool includeLineNumbers) {
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    // Takes the exact form, not the one shown to a user, so that reading the text back does not
    // depend on display rounding.
    const std::string value = GetAccurateStringValue(i);
    // One value per line: a value holding a line break would read back as
    // several values, so it is refused rather than written wrongly.
    if (value.find_first_of("\r\n") != std::string::npos)
      throw EBlockError("Block \"" + FullName() + "\": value " + std::to_string(i) +
                        " holds a line break and cannot be written in the text form");
    if (includeLineNumbers)
      writer.WriteLine(NumberedValueLine(i, value));
    else
      writer.WriteLine(value);
  }
}

}  // namespace vrk::files
