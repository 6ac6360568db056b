#pragma once
// The hierarchic storage: a tree of named nodes through which the program
// writes and reads its own structured data (settings files, persisted
// objects, command macros, center lines).
//
// Each node has one typed value, a set of named string values and an ordered
// list of child nodes. THierarchicStorage defines the tree, the typed access,
// blob compression, file loading and saving, comparison and conversion; the
// storage forms derive from it and decide how a tree is laid out in a file:
// THSVrkBinaryXML (".vrkml", binary_storage.h), THSNativeXML (".xml",
// xml_storage.h) and THSJSON (".json", json_storage.h). All nodes of one tree
// belong to the same form: AddChild creates the child through the node's own
// form.
//
// Ownership: the caller owns a root (std::unique_ptr); a root owns its
// children, each child its own children. Child pointers handed out stay
// valid until the root is destroyed or ClearContents/LoadFromFile empties it.
// A tree is used by one thread at a time.
//
// Names of named values are normalized (blanks around removed, ASCII letters
// lower-cased) before they are looked up, so lookups ignore case. Getters
// take a default that is returned when the value cannot be read as the asked
// type; 32-bit getters raise EStorageRangeError for a value outside 32 bits.
//
// Failures raise EStorageError or one of its subclasses (storage_errors.h).

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "objectmodel/storage/storage_errors.h"

namespace vrk::objectmodel {

// The kind of a node's value; the binary form stores the ordinal.
enum TStorageValueType : std::uint8_t {
  svtNone = 0,
  svtBoolean = 1,
  svtInt32 = 2,
  svtInt64 = 3,
  svtDouble = 4,
  svtString = 5,
  svtBlob = 6,
};

class THierarchicStorage;

// The class reference of a storage form: what can be asked of a form without
// an instance, and its virtual constructor of roots. One static instance per
// form, reached through the form's StaticClass().
struct THierarchicStorageClassInfo {
  const char* ClassName;
  const char* DefaultExtension;  // with the leading ".", e.g. ".xml"
  bool LikesBlobs;               // true only for the binary form
  std::unique_ptr<THierarchicStorage> (*CreateRoot)(const std::string& name);
};
using THierarchicStorageClass = const THierarchicStorageClassInfo*;

// Named values a compressed blob carries (under their normalized names).
inline constexpr const char* kNodeCompressionType = "Node_Compression_Type";
inline constexpr const char* kNodeUncompressedSizeBytes = "Node_Uncompressed_Size_Bytes";
// Blobs of at most this many bytes are stored as they are.
inline constexpr std::int64_t kBlobCompressionThreshold = 100;

class THierarchicStorage {
 public:
  THierarchicStorage(const THierarchicStorage&) = delete;
  THierarchicStorage& operator=(const THierarchicStorage&) = delete;
  virtual ~THierarchicStorage();

  // The form of this node (and of its whole tree).
  virtual THierarchicStorageClass StorageClass() const = 0;

  // ---- Tree ---------------------------------------------------------------

  // The node's name; the binary and XML forms hand names out in lower case,
  // the JSON form as its stored name member holds it.
  virtual std::string Name() const = 0;
  THierarchicStorage* Parent() const { return FParent; }
  // Follows Parent up to the node without parent.
  THierarchicStorage* HierarchyRoot();
  int ChildCount() const;
  // The i-th child in insertion order. Raises "Children do not exist for %s"
  // on a node without children and names the index when it is out of range.
  THierarchicStorage* GetChildByIndex(int index) const;
  // The first child whose Name equals "name" ignoring ASCII case, or nullptr.
  THierarchicStorage* GetChildByName(std::string_view name) const;
  // Appends a new node of this node's form named "name" and returns it
  // (owned by this node). Raises EInvalidName for a name containing #0.
  THierarchicStorage* AddChild(const std::string& name);

  // ---- Values -------------------------------------------------------------

  virtual TStorageValueType ValueType() const { return svtNone; }

  virtual bool GetValueAsBoolean(bool defaultValue) const = 0;
  virtual void SetValueAsBoolean(bool value) = 0;
  virtual std::int32_t GetValueAsInt32(std::int32_t defaultValue) const;
  virtual void SetValueAsInt32(std::int32_t value);
  virtual std::int64_t GetValueAsInt64(std::int64_t defaultValue) const = 0;
  virtual void SetValueAsInt64(std::int64_t value) = 0;
  virtual double GetValueAsDouble(double defaultValue) const = 0;
  // For readers that check what they read: the value as GetValueAsDouble
  // reads it, the default when the node holds no value (or only blanks),
  // and EStorageError quoting the text when it holds one that is no number
  // (where GetValueAsDouble would give the default).
  double GetValueAsCheckedDouble(double defaultValue) const;
  virtual void SetValueAsDouble(double value) = 0;
  virtual std::string GetValueAsString(const std::string& defaultValue) const = 0;
  virtual void SetValueAsString(const std::string& value) = 0;
  // GetValueAsInt64 narrowed to 32 bits; EStorageRangeError outside.
  std::int32_t GetValueAsInteger(std::int64_t defaultValue) const;
  // SetValueAsInt64.
  void SetValueAsInteger(std::int64_t value);

  // ---- Blobs --------------------------------------------------------------
  // Blobs above kBlobCompressionThreshold bytes are stored as one zlib
  // stream with the named values kNodeCompressionType = "zlib" and
  // kNodeUncompressedSizeBytes, unless compression is disabled.

  // The uncompressed size: the named value kNodeUncompressedSizeBytes when
  // it parses as a 32-bit integer, otherwise the stored byte count.
  std::int64_t GetValueAsBlobSize() const;
  // Fills "buffer", which must hold exactly GetValueAsBlobSize() bytes.
  // Raises "Unsupported compression mode" for another mode than zlib, and
  // ECorruptStorage when the stored bytes do not inflate (or copy) to
  // exactly the declared size: the buffer is never written past its end.
  void GetValueAsBlobBuffer(std::span<std::uint8_t> buffer) const;
  void SetValueAsBlobBuffer(const void* buffer, std::int64_t bytesCount);
  // The whole blob (empty for a node without blob).
  std::vector<std::uint8_t> GetValueAsBlob() const;
  void SetValueAsBlob(std::span<const std::uint8_t> bytes);

  // Stored (possibly compressed) byte count, and a copy of exactly those
  // bytes into "buffer" (whose size must equal GetRawBlobSize()).
  virtual std::int64_t GetRawBlobSize() const = 0;
  virtual void ReadRawBlob(std::span<std::uint8_t> buffer) const = 0;
  virtual void WriteRawBlob(const void* buffer, std::int64_t count) = 0;

  // ---- Named values -------------------------------------------------------

  virtual int GetNamedValueCount() const = 0;
  // The normalized name of the i-th named value.
  virtual std::string GetNamedValueName(int index) const = 0;
  // The value, or "defaultValue" when missing or empty.
  virtual std::string GetNamedValue(const std::string& name, const std::string& defaultValue) const = 0;
  // Raises EEmptyName when the normalized name is empty.
  virtual void SetNamedValue(const std::string& name, const std::string& value) = 0;
  // Trim, then lower-case (ASCII).
  virtual std::string NormalizeName(const std::string& name) const;

  // ---- Files --------------------------------------------------------------

  // Only a root may load ("Can only load root storage from file!"). The
  // root is emptied, then filled from the file. Failures keep their class
  // with the text "Error reading \"<file>\": <reason>"; the root is then
  // emptied or partly filled and should be discarded.
  void LoadFromFile(const std::string& fileName, bool preferCaching);
  // Writes the tree of this node. With forceDirectories the folder chain of
  // the file is created. The text is built in memory first, so a failure
  // while building leaves an existing file untouched.
  void SaveToFile(const std::string& fileName, bool forceDirectories) const;
  // Reads a whole stream (from its current position to its end) into this
  // root; preferCaching asks for a tree that can be changed afterwards
  // (only the binary form makes a difference).
  virtual void LoadFromStream(std::istream& stream, bool preferCaching);
  virtual void SaveToStream(std::ostream& stream) const;

  // Frees the children (and, in the forms, the node's content).
  virtual void ClearContents();

  // Copies a whole tree of any form into this empty node (no child, no
  // named value; otherwise "Cannot copy to an already initialized storage").
  // String values are re-typed from their text (integer, double that
  // reproduces its text, "true"/"false", else string).
  void CopyContentsFrom(const THierarchicStorage& source);

  // Same names, same values read as strings, same children, same named
  // values, and for blobs the same bytes.
  bool SameAs(const THierarchicStorage& other) const;

  // ---- Class-level --------------------------------------------------------

  // Empty text: the default; first letter T/Y true, F/N false (either case);
  // anything else the default.
  static bool StringAsBoolean(std::string_view text, bool defaultValue);
  static std::string BooleanAsString(bool value);
  // General format, up to 20 digits, decimal point "."; reads back exactly.
  static std::string DoubleToStorageString(double value);
  // The trimmed text as a decimal number with "."; the default for an empty
  // text and for one that is no number (or beyond the range of double).
  static double StorageStringToDouble(std::string_view text, double defaultValue);
  // The same reading, telling whether the text is a number: false leaves
  // "value" as it was.
  static bool TryStorageStringToDouble(std::string_view text, double& value);
  // Loads "sourceFile" and writes the same tree to "targetFile", each in the
  // form its extension names. Same name twice: "Cannot convert files
  // in-place: %s"; an extension without form: "Unkown file format: %s".
  static void ConvertFromTo(const std::string& sourceFile, const std::string& targetFile);

  // Process-wide switch, read once from the hidden toggle
  // "BLOB_COMPRESSION_DISABLED" when the library initialises.
  static bool BlobCompressionDisabled();
  static void SetBlobCompressionDisabled(bool disabled);

 protected:
  // The base step of every constructor: refuses a name containing #0 with
  // EInvalidName "Cannot specify a name with a #0 in it!".
  THierarchicStorage(const std::string& name, THierarchicStorage* parent);

  // The virtual constructor: a new node of this node's form, named "name",
  // whose parent is this node. Not yet in the child list.
  virtual std::unique_ptr<THierarchicStorage> CreateChild(const std::string& name) = 0;
  // Appends an already created node (whose parent is this node).
  THierarchicStorage* AppendChild(std::unique_ptr<THierarchicStorage> child);
  // Drops the child list.
  void FreeChildren();

  // Nesting limit of trees read from files, so that walking, copying and
  // destroying a tree stays far from the stack's limit; deeper input is
  // refused with ECorruptStorage.
  static constexpr int kMaxLoadDepth = 1000;

 private:
  std::unique_ptr<std::vector<std::unique_ptr<THierarchicStorage>>> _FChildren;
  THierarchicStorage* FParent;
};

// The process-wide list of storage forms, filled when the library
// initialises (XML, JSON, binary, in that order). Filled during start-up,
// only read afterwards.
class THierarchicStorageRegistry {
 public:
  // Raises "Cannot register two classes with the same extension ..." when a
  // registered form has the same DefaultExtension (exact comparison).
  static void RegisterStorage(THierarchicStorageClass storageClass);
  static void UnregisterStorage(THierarchicStorageClass storageClass);
  // The form for an extension ("xml", ".XML", " .json ", ".settings.xml"),
  // or nullptr. A compound extension that has no form of its own is looked
  // up by its last part.
  static THierarchicStorageClass GetStorageByExtension(std::string_view extension);
  static int Count();
  static THierarchicStorageClass GetStorageClass(int index);
  // Appends every registered DefaultExtension in registration order.
  static void GetAllStorageExtensions(std::vector<std::string>& extensions);
  // Empties the list (used by the library's finalise step).
  static void Clear();
};

// The library's start-up and shut-down steps of the storage: read the
// compression toggle, register the three forms; and the reverse.
void InitialiseHierarchicStorage();
void FinaliseHierarchicStorage();

}  // namespace vrk::objectmodel
