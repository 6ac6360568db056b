#pragma once
// Exceptions of the files library. Every message names the file or block it
// is about and what is wrong with it.

#include "runtime/errors.h"

namespace vrk::files {

// Base of every failure raised by the files library.
class EFilesError : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

// A file that is missing, cannot be opened, or is neither a binary nor a
// text-form block file; a save without a file name.
class EInOutError : public EFilesError {
 public:
  using EFilesError::EFilesError;
};

// A file that cannot be created for writing (for instance because another
// process holds it).
class EFCreateError : public EFilesError {
 public:
  using EFilesError::EFilesError;
};

// Damaged or inconsistent block file contents: a bad block header, an unknown
// type letter, a size or count that does not fit the file or the enclosing
// block, a read past the end of the file.
class EBlockFileError : public EFilesError {
 public:
  using EFilesError::EFilesError;
};

// A misuse of a block or a container: a change of something read-only, a
// position outside the values, a type mismatch, an unbalanced batch update.
class EBlockError : public EFilesError {
 public:
  using EFilesError::EFilesError;
};

// A text that does not convert to the value type of a block.
class EBlockConvertError : public EBlockError {
 public:
  using EBlockError::EBlockError;
};

// The application block "_APPINF" is missing or malformed.
class EReadApplicationBlock : public EFilesError {
 public:
  using EFilesError::EFilesError;
};

}  // namespace vrk::files
