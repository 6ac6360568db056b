#pragma once
// TBinaryFile: a block file opened from disk or built in memory, with its
// 80-byte header and its top-level blocks.
//
// Opening reads the binary form, or the human-readable text form when the
// file begins with the text banner. How values are held follows the cache
// mode:
// - cmInMemory: every value is read at opening, the file is closed and its
//   lock released; the object is writable and can be saved.
// - cmCacheOnDemand, cmNoCache (and the requests cmIndexOnDemand,
//   cmFullIndex): the file stays open and a hold on the system-wide lock of
//   its name is kept until the object is destroyed; the object and its
//   blocks are read-only and must not outlive it. A text-form file is always
//   read whole into memory.
// Such a lazily read file is opened for reading only and takes the read hold
// unless the caller asks for faReadWrite in cmNoCache, which opens the file
// for writing single values (TNumericalBlock::SetValue) and takes the write
// hold, so that no other reader sees a file that is being changed.
//
// Damaged files are refused with EInOutError naming the file and the damage
// found; damage that indexing on demand meets later reaches the lookup as
// EBlockFileError. Nothing is read past the end of the file and no
// allocation exceeds what the file holds. Saving writes a temporary file beside the target and
// renames it into place, so a failed save leaves the old file untouched.
//
// One object belongs to one thread at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/block_text_form.h"
#include "files/block_types.h"
#include "files/blocks_container.h"
#include "runtime/system_lock.h"
#include "runtime/version_info.h"

namespace vrk::files {

class TBlockSink;
class TBlockStream;

// Name of the system-wide lock that guards "fileName": the name without a
// leading "\\?\", with every "\" replaced by "_", in lower case.
std::string BlockFileLockName(const std::string& fileName);

// How the block-file lock is tried: 10 retries 200 ms apart unless replaced.
// Process-wide, for the locks made after the call; returns the policy it
// replaces. Tests set a policy whose Sleep records the waits.
runtime::TLockRetryPolicy SetBlockFileLockRetryPolicy(runtime::TLockRetryPolicy policy);

// The last values of the application block "_APPINF".
struct TApplicationBlockRec {
  std::string WrittenBy;
  runtime::TVersionInfo VersionInfo;
  std::string AppLocation;
  std::string CurrentDir;
};

class TBinaryFile final : public IBlocksContainer {
 public:
  // The first line of the text form.
  static constexpr std::string_view kTextBanner = "*** GORVAN BINARY FILE - HUMANE REPRESENTATION ***";
  // Name of the application block.
  static constexpr std::string_view kApplicationBlockName = "_APPINF";

  // A new empty file in memory: cmInMemory, smBinary, no file name, a header
  // of 80 bytes 0x1A, no blocks.
  TBinaryFile();
  // Opens "fileName" in cmInMemory ("inMemory") or cmIndexOnDemand.
  TBinaryFile(const std::string& fileName, bool inMemory);
  // Opens "fileName" with the given (normalised) modes. Problems of a
  // text-form file go to "textReadUser" (which must outlive the constructor)
  // or, when it is null, are recorded and listed by TextReadMessages().
  // Raises EInOutError "File not found: %s", or EInOutError naming the file
  // and the reason when it is no valid block file (a file of text with
  // another first line than the banner: that line), is damaged, or its lock
  // could not be had within about two seconds (the holding processes, when
  // the lock table names them).
  TBinaryFile(const std::string& fileName, TCacheMode cacheMode, TIndexMode indexMode = imFullIndex,
              TFileAccess access = faRead, TTextReadUser* textReadUser = nullptr);
  // Releases the lock hold of a lazily read file and closes it.
  ~TBinaryFile() override;
  TBinaryFile(const TBinaryFile&) = delete;
  TBinaryFile& operator=(const TBinaryFile&) = delete;

  // The 80 header bytes; byte 79 is always 0x1A.
  const std::string& Header() const { return FHeader; }
  // 80 bytes of 0x1A, then at most 79 bytes of "text".
  void SetHeader(std::string_view text);
  bool ReadOnly() const { return FCacheMode != cmInMemory; }
  TCacheMode CacheMode() const { return FCacheMode; }
  TIndexMode IndexMode() const { return FIndexMode; }
  TStorageMode StorageMode() const { return FStorageMode; }
  const std::string& FileName() const { return FFileName; }
  // Messages of the text reader when no user was given.
  const std::vector<std::string>& TextReadMessages() const { return FRecordingUser.Messages(); }

  TVirtualBlock* GetByName(std::string_view blockName, TBlockType blockType) override;
  int IndexOf(std::string_view blockName, TBlockType blockType) override;
  TVirtualBlock& Add(std::string_view blockName, TBlockType blockType) override;
  void Move(int oldPosition, int newPosition) override;
  void Delete(int blockNr) override;
  void Delete(std::string_view blockName, TBlockType blockType) override;
  TVirtualBlock& Get(int blockNr) override;
  int Count() override;
  TBlocksContainer& Container() { return *FContainer; }

  // The data block of that name and type, added when missing; an existing
  // one is emptied when "clearIfNotEmpty". A container type raises
  // EBlockError.
  TDataBlock& GetOrCreateDataBlock(std::string_view blockName, TBlockType blockType, bool clearIfNotEmpty);
  void BeginUpdate() { FContainer->BeginBlocksUpdate(); }
  void EndUpdate() { FContainer->EndBlocksUpdate(); }

  // Value "index" of the integer (double) block "name". Raise EBlockError
  // "Block \"%s\" not present in file" or runtime::EIndexOutOfBounds
  // "Block \"%s\": index out of bounds: %i".
  std::int32_t GetIntValue(std::string_view name, int index);
  double GetDblValue(std::string_view name, int index);
  // Sets value "index", creating the block and appending zeros as needed.
  void SetIntValue(std::string_view name, int index, std::int32_t value);
  void SetDblValue(std::string_view name, int index, double value);

  // Saves under the file name in the form it was read or last saved in.
  // Raises EInOutError "TBinaryFile doesn't have a file name to save to."
  // without a file name.
  void Save();
  // Appends the application lines, then writes the binary (text) form under
  // the write hold of the file's lock. Raises EFCreateError "The process
  // cannot write to file %s because it is being used by another process."
  // when the hold is not had, EFCreateError naming the file when writing
  // fails (the old file is then unchanged), EBlockError when the file is
  // not held in memory or a block cannot be written (a name that is not 7
  // characters or the end block's name "ENDOFFI" in the binary form, a text
  // holding a line break in the text form).
  void SaveAsBinary(const std::string& fileName);
  void SaveAsText(const std::string& fileName, bool includeLineNumbers);
  // The binary and text forms as bytes, without touching the application
  // block or any file.
  std::string BinaryImage();
  std::string TextImage(bool includeLineNumbers);

  // The last values of the application block. Raises EReadApplicationBlock
  // when it is missing, has fewer than 5 lines or its version is not four
  // numbers.
  TApplicationBlockRec ReadApplicationBlock();
  // False when ReadApplicationBlock raised EReadApplicationBlock.
  bool TryReadApplicationBlock(TApplicationBlockRec& applicationBlock);

 private:
  void LoadFromFile(TFileAccess access, TTextReadUser* textReadUser);
  bool LoadFromBinaryFile(TFileAccess access, std::string& failure);
  void LoadFromTextFile(TTextReadUser& user);
  void PrepareFileLock(const std::string& fileName);
  void ReleaseHold();
  void WriteApplicationBlock();
  void CheckSavable(const std::string& fileName) const;
  // Writes what "write" puts into the sink to a temporary file beside
  // "fileName" and renames it into place, under the write hold.
  void WriteFileAtomically(const std::string& fileName, const std::function<void(TBlockSink&)>& write, bool binary);
  void WriteBinary(TBlockSink& sink);

  std::unique_ptr<runtime::TGlobalMultiReadExclusiveWriteLock> FMutexProvider;
  bool FHoldsRead = false;
  bool FHoldsWrite = false;
  std::string FHeader;
  TCacheMode FCacheMode = cmInMemory;
  TIndexMode FIndexMode = imFullIndex;
  std::unique_ptr<TBlockStream> FReadStream;
  TStorageMode FStorageMode = smBinary;
  std::unique_ptr<TBlocksContainer> FContainer;
  std::string FFileName;
  TRecordingTextReadUser FRecordingUser;
};

}  // namespace vrk::files
