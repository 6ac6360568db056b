#pragma once
// The binary storage form (".vrkml"): a compact file that keeps every node's
// data in a few shared tables (names, one table per value type, fixed-size
// element records) and writes the tree shape separately. It is the only form
// that keeps value types, and the only one that LikesBlobs.
//
// File layout (integers little-endian; a "string" is an int32 byte count and
// that many bytes of UTF-8 without terminator):
//   header   seven UTF-8 lines ended by CR LF: "*** GORVAN BINARY XML ***",
//            then FileFormatVersion, MinimumReaderVersion, ApplicationName,
//            ApplicationDirectory, ApplicationVersion, DateTime as "key=value"
//   0x1A
//   sections "Elements", "Names", "DataDouble", "DataInt32", "DataInt64",
//            "DataString", "DataBlob", "Attributes", "ElementsHierarchy";
//            each: name (string), int32 size, size bytes, CR LF
// An element record is 9 bytes: int32 name position, 1 byte value type,
// int32 value field (the Boolean itself, or the value's byte position in the
// table of its type). "Attributes" holds per node, in pre-order, an int32
// byte count and the node's named-value entries (8 bytes each: name
// position, value string position); "ElementsHierarchy" per node its record
// position and child count.
//
// Reading checks every position, count and size against its table and the
// file length and raises ECorruptStorage on a violation; input that is too
// short, lacks the 0x1A marker or has another header raises ENotAStorageFile
// (never an empty tree). A tree loaded without preferCaching is read-only:
// its tables point into the loaded bytes, and any write raises "Cannot
// write to a read-only stream!".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "objectmodel/storage/hierarchic_storage.h"

namespace vrk::objectmodel {

// A window onto a growable byte buffer (the "stream"), used for every table.
// Several wrappers may share one buffer (read-only windows onto loaded file
// bytes). Positions and sizes are relative to the window's offset. Reads
// outside the window raise ECorruptStorage naming the table.
class TStreamWrapper {
 public:
  using TBuffer = std::vector<std::uint8_t>;

  // "tableName" names the table in error texts.
  explicit TStreamWrapper(std::string tableName);

  // Points the window at "stream" (shared), from "offset" on, at most
  // "size" bytes (-1: up to the end of the stream); position 0.
  void SetStream(std::shared_ptr<TBuffer> stream, bool canWrite, std::int64_t offset, std::int64_t size);
  // A fresh, empty, writable buffer of its own.
  void SetNewBuffer();
  // The same window as "other" has onto its buffer, moved by "offset" and
  // limited to "size".
  void SetStreamFrom(const TStreamWrapper& other, bool canWrite, std::int64_t offset, std::int64_t size);

  std::int64_t Size() const;
  std::int64_t Position() const { return FPosition; }
  void SetPosition(std::int64_t position) { FPosition = position; }
  bool CanWrite() const { return FCanWrite; }
  const std::string& TableName() const { return FTableName; }

  void Read(void* buffer, std::int64_t count);
  void Read(std::int64_t position, void* buffer, std::int64_t count);
  std::string ReadString();
  std::string ReadString(std::int64_t position);
  std::int32_t ReadInt32(std::int64_t position);
  // Pointer to "count" readable bytes at "position" (checked).
  const std::uint8_t* DataAt(std::int64_t position, std::int64_t count) const;

  void Write(const void* buffer, std::int64_t count);
  void Write(std::int64_t position, const void* buffer, std::int64_t count);
  void WriteString(const std::string& text);
  void WriteString(std::int64_t position, const std::string& text);

  // From the source's current position to this wrapper's position.
  void CopyFrom(TStreamWrapper& source, std::int64_t bytesCount);
  // The whole of the source, from its position 0.
  void CopyEntireContentsFrom(const TStreamWrapper& source);

 private:
  void CheckRead(std::int64_t position, std::int64_t count) const;

  std::string FTableName;
  std::shared_ptr<TBuffer> FStream;
  bool FCanWrite = true;
  std::int64_t FOffset = 0;
  std::int64_t FSize = -1;
  std::int64_t FPosition = 0;
};

// The shared tables of one binary tree; every node of the tree uses the
// root's instance.
class TStorageData {
 public:
  TStorageData();

  // Replaces every table by a new empty writable one and forgets the caches.
  void Reset();
  // Forgets both name caches (after the tables were replaced by loaded ones).
  void ForgetNameCaches();

  // The lower-cased name stored at "namePos" of the Names table.
  std::string ReadNameCaseInsensitive(std::int32_t namePos, bool autoCache);
  // Position of the lower-cased "name" in the Names table; appended once.
  std::int32_t WriteNameCaseInsensitive(const std::string& name);

  TStreamWrapper FElementNames{"Names"};
  TStreamWrapper FInt32Values{"DataInt32"};
  TStreamWrapper FInt64Values{"DataInt64"};
  TStreamWrapper FDoubleValues{"DataDouble"};
  TStreamWrapper FStringValues{"DataString"};
  TStreamWrapper FBlobValues{"DataBlob"};
  TStreamWrapper FElements{"Elements"};

 private:
  std::map<std::string, std::int32_t> FCachedNames;
  std::unordered_map<std::int32_t, std::string> FReadCacheCaseInsensitive;
};

class THSVrkBinaryXML : public THierarchicStorage {
 public:
  // A root named "name" ("" for a root that will be loaded).
  explicit THSVrkBinaryXML(const std::string& name);
  ~THSVrkBinaryXML() override;

  static const THierarchicStorageClassInfo& StaticClass();
  THierarchicStorageClass StorageClass() const override { return &StaticClass(); }

  std::string Name() const override;
  TStorageValueType ValueType() const override;

  bool GetValueAsBoolean(bool defaultValue) const override;
  void SetValueAsBoolean(bool value) override;
  std::int32_t GetValueAsInt32(std::int32_t defaultValue) const override;
  void SetValueAsInt32(std::int32_t value) override;
  std::int64_t GetValueAsInt64(std::int64_t defaultValue) const override;
  void SetValueAsInt64(std::int64_t value) override;
  double GetValueAsDouble(double defaultValue) const override;
  void SetValueAsDouble(double value) override;
  std::string GetValueAsString(const std::string& defaultValue) const override;
  void SetValueAsString(const std::string& value) override;

  std::int64_t GetRawBlobSize() const override;
  void ReadRawBlob(std::span<std::uint8_t> buffer) const override;
  void WriteRawBlob(const void* buffer, std::int64_t count) override;

  int GetNamedValueCount() const override;
  std::string GetNamedValueName(int index) const override;
  std::string GetNamedValue(const std::string& name, const std::string& defaultValue) const override;
  void SetNamedValue(const std::string& name, const std::string& value) override;

  void LoadFromStream(std::istream& stream, bool preferCaching) override;
  void SaveToStream(std::ostream& stream) const override;
  void ClearContents() override;

 protected:
  std::unique_ptr<THierarchicStorage> CreateChild(const std::string& name) override;

 private:
  // A child node; "withRecord" false for the nodes the reader creates.
  THSVrkBinaryXML(const std::string& name, THSVrkBinaryXML* parent, bool withRecord);

  struct TElementRecord {
    std::int32_t NamePos;
    std::uint8_t Type;
    std::int32_t Value;
  };
  TElementRecord ReadRecord() const;
  void WriteRecord(const TElementRecord& record);
  void AddRecord(const std::string& name);
  // Position of the value of "type" in its table: kept when the record has
  // that type already, otherwise the end of the table (record rewritten).
  std::int32_t SetElementValueType(TStorageValueType type);
  std::int32_t ReadNamedValueNamePos(int index) const;
  std::int32_t ReadNamedValueValuePos(int index) const;
  int FindNamedValue(const std::string& normalizedName) const;
  void WriteNodeTree(TStreamWrapper& attributes, TStreamWrapper& hierarchy) const;
  void ReadNodeTree(TStreamWrapper& attributes, TStreamWrapper& hierarchy, bool preferCaching, int depth);
  // Checks the node's record, name, value and named values against the
  // tables, so that a corrupt file fails while loading.
  void ValidateLoadedNode();

  std::unique_ptr<TStreamWrapper> _FNamedValues;
  bool FOwnsStorageData;
  TStorageData* FStorageData;
  std::int32_t FElementPos = -1;
  std::unique_ptr<TStreamWrapper> FSourceFileStream;
  std::unique_ptr<TStorageData> FOwnedStorageData;
};

}  // namespace vrk::objectmodel
