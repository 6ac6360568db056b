#pragma once
// Checked access to the blocks of a material file.
//
// The counts and positions stored in a material file steer what the reader
// reads and how much it allocates, so every one of them is checked against
// the block it addresses before it is used: a bad one raises
// EMaterialFileError naming the file, the block and the value, and nothing
// outside a block is read. The file must outlive this object.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/binary_file.h"
#include "files/files_errors.h"
#include "files/numerical_block.h"
#include "files/text_block.h"
#include "objectmodel/unique_id.h"

namespace vrk::files {

// A material file whose contents do not fit together (a count, position or
// value that points outside its block, an unknown code).
class EMaterialFileError : public EFilesError {
 public:
  using EFilesError::EFilesError;
};

// The per-set records of the newer structure families: the integer block
// begins with the number of sets C and the record length S; the record of
// set i occupies the positions 2 + i S onward.
struct TMaterialRecords {
  TIntegerBlock* Block = nullptr;
  int SetCount = 0;
  int RecordLength = 0;
};

class TMaterialFileBlocks {
 public:
  TMaterialFileBlocks(TBinaryFile& file, std::string fileName) : FFile(file), FFileName(std::move(fileName)) {}

  const std::string& FileName() const { return FFileName; }
  // The block of that name and type; nil when absent.
  TByteBlock* Bytes(std::string_view name) const;
  TIntegerBlock* Integers(std::string_view name) const;
  TDoubleBlock* Doubles(std::string_view name) const;
  TTextBlock* Texts(std::string_view name) const;
  bool Has(std::string_view name, TBlockType type) const { return FFile.GetByName(name, type) != nullptr; }

  // Raises EMaterialFileError "Material file "<file>": block <name> <letter>: <detail>".
  [[noreturn]] void Fail(TVirtualBlock& block, const std::string& detail) const;

  // Value "position" of the block; "what" names the value in the error
  // raised when the position lies outside the block.
  std::uint8_t Byte(TByteBlock& block, std::int64_t position, std::string_view what) const;
  std::int32_t Integer(TIntegerBlock& block, std::int64_t position, std::string_view what) const;
  double Double(TDoubleBlock& block, std::int64_t position, std::string_view what) const;
  // "count" values from "start"; both checked before anything is allocated.
  std::vector<double> DoubleRange(TDoubleBlock& block, std::int64_t start, std::int64_t count,
                                  std::string_view what) const;
  // Raises the block's error unless 0 <= start and start + count <= its count.
  void CheckRange(TVirtualBlock& block, std::int64_t start, std::int64_t count, std::string_view what) const;
  // A count read from the file: raises when it is negative.
  void CheckNotNegative(TVirtualBlock& block, std::int64_t count, std::string_view what) const;

  // String "index" of a byte block of length-prefixed strings; raises when
  // the block ends before it.
  std::string String(TByteBlock& block, int index, std::string_view what) const;
  // The same, but empty when the block ends before it.
  std::string StringOrEmpty(TByteBlock& block, int index) const;
  // Line "index" parsed as a GUID; a malformed line raises naming it.
  objectmodel::TUniqueID Guid(TTextBlock& block, int index) const;

  // The record header of an integer block: raises when the block holds
  // fewer than two values, C is negative, S is below "minRecordLength", or
  // the C records do not fit into the block.
  TMaterialRecords Records(TIntegerBlock& block, int minRecordLength) const;
  // Record position "position" of set "set" (checked against the block).
  std::int32_t RecordValue(const TMaterialRecords& records, int set, int position, std::string_view what) const;

 private:
  TBinaryFile& FFile;
  std::string FFileName;
};

}  // namespace vrk::files
