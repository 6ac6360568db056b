#pragma once
// The small vocabulary of block files: block types and their letters, how a
// file is read (cache and index modes) and in which form it is stored.

#include <cstdint>
#include <string>
#include <string_view>

namespace vrk::files {

// Type of a block; the ordinals are those of the file format.
enum TBlockType : std::uint8_t {
  btByte = 0,       // "B": unsigned bytes
  btInteger = 1,    // "I": signed 32-bit integers
  btDouble = 2,     // "R": IEEE 754 binary64 values
  btText = 3,       // "T": list of byte strings
  btContainer = 4,  // "H": nested blocks
};

// How the values of a file opened from disk are held.
enum TCacheMode : std::uint8_t {
  cmInMemory,       // every value read at opening; the file is closed afterwards
  cmCacheOnDemand,  // a block's values are read at the first access to it
  cmNoCache,        // values are read from the open file at each access
  cmIndexOnDemand,  // request only: becomes cmNoCache with imIndexOnDemand
  cmFullIndex,      // request only: becomes cmNoCache with imFullIndex
};

// How block headers of a file opened lazily are read.
enum TIndexMode : std::uint8_t {
  imIndexOnDemand,  // only as far as lookups need
  imFullIndex,      // all at opening
};

// The form a file was read in or last saved in.
enum TStorageMode : std::uint8_t { smBinary, smText };

// Whether a file opened lazily may have single values written into it.
// Only cmNoCache honours faReadWrite; readers that only look at a project
// keep the default so that they never change it.
enum TFileAccess : std::uint8_t { faRead, faReadWrite };

// Turns the request-only cache modes into cmNoCache with their index mode
// and forces imFullIndex for cmInMemory.
void NormalizeCacheAndIndexMode(TCacheMode& cacheMode, TIndexMode& indexMode);

// The letter of a block type ("B", "I", "R", "T", "H"). Raises EBlockError
// "Unknown block type: %d" for a value outside the enumeration.
char BlockTypeToLetter(TBlockType type);

// The type of a letter, accepted in either case; false for any other byte.
bool LetterToBlockType(char letter, TBlockType& type);

// Upper-cases the letters a to z and leaves every other byte as it is.
std::string UpperCaseName(std::string_view name);

// Name followed by the type letter: "UNITS__T".
std::string FullBlockName(std::string_view name, TBlockType type);

// Block names are exactly this long.
inline constexpr std::size_t kBlockNameLength = 7;
// Raw name of the end block. Readers stop at a header of this name, top
// level or inside a container, so no block of that name can be added or
// written: everything after it would be lost.
inline constexpr std::string_view kEndBlockName = "ENDOFFI";
// Raises EBlockError naming the block and the reason when "name" (already
// upper-cased) is the end block's name; "action" says what was refused
// ("added", "renamed", "written").
void CheckNotEndBlockName(std::string_view name, TBlockType type, std::string_view action);
// Size of a block header in the binary form.
inline constexpr std::int64_t kBlockHeaderSize = 16;
// Size of the file header in the binary form.
inline constexpr std::int64_t kFileHeaderSize = 80;
// A block's contents stay below this bound: the size field of a block
// header has 32 bits. A file holds any number of blocks, so its positions
// and its length are 64-bit.
inline constexpr std::int64_t kMaxBlockContentsBytes = std::int64_t{1} << 31;

}  // namespace vrk::files
