/*
 * Maps block types to letters and back, builds the full names under which blocks are looked up,
 * and reduces the request-only cache modes to the ones readers work with. The functions keep no
 * state; FullBlockName combines the upper-casing with the letter mapping, so an invalid type fails
 * there too.
 */
#include "files/block_types.h"

#include "files/files_errors.h"

namespace vrk::files {

// Applying it to its own result changes nothing, so a pair of modes may pass through more than
// once.
void NormalizeCacheAndIndexMode(TCacheMode& cacheMode, TIndexMode& indexMode) {
  switch (cacheMode) {
    case cmInMemory: indexMode = imFullIndex; break;
    case cmCacheOnDemand:
    case cmNoCache: break;
    case cmIndexOnDemand:
      cacheMode = cmNoCache;
      indexMode = imIndexOnDemand;
      break;
    case cmFullIndex:
      cacheMode = cmNoCache;
      indexMode = imFullIndex;
      break;
  }
}

char BlockTypeToLetter(TBlockType type) {
  switch (type) {
    case btByte: return 'B';
    case btInteger: return 'I';
    case btDouble: return 'R';
    case btText: return 'T';
    case btContainer: return 'H';
  }
  // Reached only by a number cast to the enumeration, such as 5.
  throw EBlockError("Unknown block type: " + std::to_string(static_cast<int>(type)));
}

bool LetterToBlockType(char letter, TBlockType& type) {
  switch (letter) {
    case 'B':
    case 'b': type = btByte; return true;
    case 'I':
    case 'i': type = btInteger; return true;
    case 'R':
    case 'r': type = btDouble; return true;
    case 'T':
    case 't': type = btText; return true;
    case 'H':
    case 'h': type = btContainer; return true;
    default: return false;
  }
}

std::string UpperCaseName(std::string_view name) {
  std::string result(name);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string FullBlockName(std::string_view name, TBlockType type) {
  std::string result = UpperCaseName(name);
  result += BlockTypeToLetter(type);
  return result;
}

void CheckNotEndBlockName(std::string_view name, TBlockType type, std::string_view action) {
  // The comparison is case-sensitive, so a lower-case name passes unless the caller upper-cases it
  // first.
  if (name != kEndBlockName) return;
  throw EBlockError("Block \"" + FullBlockName(name, type) + "\" cannot be " + std::string(action) + ": \"" +
                    std::string(kEndBlockName) + "\" is the name of the end block, where readers stop");
}

}  // namespace vrk::files
