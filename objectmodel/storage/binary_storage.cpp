/*
 * Keeps a tree of named, typed nodes in seven growable byte tables and saves or loads it as one
 * binary file. A node mainly holds the offset of its nine-byte record, which points to a name and,
 * for numbers, strings and blobs, to a value in the table of that type. The root owns the tables
 * and its descendants share them, so they must not outlive it. Saving walks the tree depth first
 * into two extra tables, and loading reads these in the same order. A load either copies the
 * tables into writable buffers or leaves them as read-only windows onto the file's bytes.
 */
#include "objectmodel/storage/binary_storage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>

#include "objectmodel/storage/storage_text.h"
#include "runtime/date_time.h"
#include "runtime/version_info.h"

namespace vrk::objectmodel {

namespace st = storage_text;

// Integers and doubles are copied with memcpy and no byte swap, so the file's byte order is that
// of the machine.
static_assert(std::endian::native == std::endian::little, "the binary storage form is written little-endian");

namespace {

constexpr const char* kHeaderMarker = "*** GORVAN BINARY XML ***";
constexpr const char* kMinimumReaderVersionKey = "MinimumReaderVersion";
constexpr int kReaderVersion = 1;
// Bytes 0 to 3 hold the name's offset, byte 4 the value type and bytes 5 to 8 the value or its
// offset. The value is not aligned, so records are packed and unpacked by memcpy. The third record
// starts at byte 18.
constexpr std::int64_t kRecordSize = 9;
// Two 32-bit offsets: the name in the Names table, then the text in the DataString table.
constexpr std::int64_t kNamedValueEntrySize = 8;

// Offsets and lengths are stored as 32-bit integers, so each passes through here before it is
// narrowed: 2147483647 is accepted, 2147483648 throws.
std::int32_t CheckedPosition(std::int64_t position, const std::string& table) {
  if (position > std::numeric_limits<std::int32_t>::max())
    throw EStorageRangeError("Range check error: table " + table + " would grow beyond 2 GB");
  return static_cast<std::int32_t>(position);
}

// The CRLF after each line matters, because the loader uses it to find where the version text
// ends. The loader also takes the first match of the version key, so that line stands before the
// ones filled with the writer's own texts.
std::string HeaderText() {
  const runtime::TWriterStamp& writer = runtime::WriterStamp();
  const std::string lines[] = {
      kHeaderMarker,
      "FileFormatVersion=1",
      std::string(kMinimumReaderVersionKey) + "=1",
      "ApplicationName=" + writer.ExecutableName,
      "ApplicationDirectory=" + writer.ExecutableFolder,
      "ApplicationVersion=" + writer.Version.AsText(),
      "DateTime=" + runtime::NowAsLocalISOText(),
  };
  std::string header;
  for (const std::string& line : lines) header += line + "\r\n";
  return header;
}

void AppendInt32(std::string& out, std::int32_t value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  out.append(bytes, 4);
}

// A section is the name's length, the name, the content's size, the content and a CRLF. An empty
// table called "Names" thus takes 4 + 5 + 4 + 0 + 2 = 15 bytes. The loader steps over the last two
// bytes by count without comparing them.
void AppendSection(std::string& out, const std::string& name, const TStreamWrapper& table) {
  AppendInt32(out, static_cast<std::int32_t>(name.size()));
  out += name;
  const std::int64_t size = table.Size();
  AppendInt32(out, CheckedPosition(size, table.TableName()));
  if (size > 0) out.append(reinterpret_cast<const char*>(table.DataAt(0, size)), static_cast<std::size_t>(size));
  out += "\r\n";
}

}  // namespace

// ---- TStreamWrapper -----------------------------------------------------------

TStreamWrapper::TStreamWrapper(std::string tableName) : FTableName(std::move(tableName)) {}

// Makes this wrapper a window onto a shared buffer, with the cursor at its start. A size of -1
// leaves the window open-ended, so it grows with the buffer; a size of 0 or more is a fixed limit,
// for writes too. The buffer lives until the last wrapper holding it lets go.
void TStreamWrapper::SetStream(std::shared_ptr<TBuffer> stream, bool canWrite, std::int64_t offset, std::int64_t size) {
  FStream = std::move(stream);
  FCanWrite = canWrite;
  FOffset = offset;
  FSize = size;
  FPosition = 0;
}

void TStreamWrapper::SetNewBuffer() { SetStream(std::make_shared<TBuffer>(), true, 0, -1); }

// The offset counts from the start of the other window, not of the buffer. If a section begins at
// byte 400 of the file, a window at offset 24 within it begins at byte 424.
void TStreamWrapper::SetStreamFrom(const TStreamWrapper& other, bool canWrite, std::int64_t offset, std::int64_t size) {
  SetStream(other.FStream, canWrite, other.FOffset + offset, size);
}

std::int64_t TStreamWrapper::Size() const {
  if (FSize >= 0) return FSize;
  if (!FStream) return 0;
  return static_cast<std::int64_t>(FStream->size()) - FOffset;
}

// Comparing count with size - position avoids a sum that could overflow. In a 9-byte table, 5
// bytes at position 5 fail since 5 > 4, while 0 bytes at position 9 pass. The last test is needed
// because a fixed window may claim more than its buffer holds.
void TStreamWrapper::CheckRead(std::int64_t position, std::int64_t count) const {
  const std::int64_t size = Size();
  const std::int64_t streamSize = FStream ? static_cast<std::int64_t>(FStream->size()) : 0;
  if (position < 0 || count < 0 || position > size || count > size - position ||
      FOffset + position + count > streamSize)
    throw ECorruptStorage("Corrupt storage: cannot read " + std::to_string(count) + " bytes at position " +
                          std::to_string(position) + " of table " + FTableName + " (" + std::to_string(size) +
                          " bytes)");
}

// The pointer is good only until a write makes the buffer grow, as growth may move the bytes. The
// cursor stays where it was.
const std::uint8_t* TStreamWrapper::DataAt(std::int64_t position, std::int64_t count) const {
  CheckRead(position, count);
  static const std::uint8_t kEmpty = 0;
  // Only a request for 0 bytes gets this far without data, and it still receives a valid address.
  if (!FStream || FStream->empty()) return &kEmpty;
  return FStream->data() + FOffset + position;
}

void TStreamWrapper::Read(void* buffer, std::int64_t count) { Read(FPosition, buffer, count); }

// The cursor ends after the bytes read even when a position is passed in, so a positioned read can
// be followed by a sequential one. A failed check throws before the buffer or the cursor changes.
void TStreamWrapper::Read(std::int64_t position, void* buffer, std::int64_t count) {
  const std::uint8_t* data = DataAt(position, count);
  if (count > 0) std::memcpy(buffer, data, static_cast<std::size_t>(count));
  FPosition = position + count;
}

std::int32_t TStreamWrapper::ReadInt32(std::int64_t position) {
  std::int32_t value = 0;
  Read(position, &value, 4);
  return value;
}

std::string TStreamWrapper::ReadString() { return ReadString(FPosition); }

// A string is a 32-bit length followed by its bytes, with no terminator. For "abc" at position 10,
// the length is read at 10, the text at 14, and the cursor ends at 17.
std::string TStreamWrapper::ReadString(std::int64_t position) {
  const std::int32_t count = ReadInt32(position);
  if (count < 0)
    throw ECorruptStorage("Corrupt storage: string at position " + std::to_string(position) + " of table " +
                          FTableName + " has the negative length " + std::to_string(count));
  const std::uint8_t* data = DataAt(position + 4, count);
  // DataAt does not move the cursor, so it is set by hand. LoadFromStream depends on this to read
  // a section's size straight after its name.
  FPosition = position + 4 + count;
  return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(count));
}

void TStreamWrapper::Write(const void* buffer, std::int64_t count) { Write(FPosition, buffer, count); }

// Writes at a position and leaves the cursor behind the bytes written. Beyond the current end the
// buffer grows, and any gap is filled with zeros; a window of fixed size refuses to grow.
void TStreamWrapper::Write(std::int64_t position, const void* buffer, std::int64_t count) {
  if (!FCanWrite || !FStream) throw EStorageError("Cannot write to a read-only stream!");
  if (FSize >= 0 && position + count > FSize)
    throw EStorageError("Cannot write " + std::to_string(count) + " bytes from " + std::to_string(position) +
                        " because stream would grow above the allowed size (" + std::to_string(FSize) + ")");
  if (position < 0 || count < 0)
    throw EStorageError("Cannot write " + std::to_string(count) + " bytes at position " + std::to_string(position) +
                        " of table " + FTableName);
  const std::size_t end = static_cast<std::size_t>(FOffset + position + count);
  if (end > FStream->size()) {
    // Capacity is at least doubled, so a long run of small appends seldom reallocates. A first
    // 9-byte record asks for (9 + 7) / 8 * 8 = 16 bytes; with a capacity of 16, a second record
    // ending at 18 asks for max(24, 32) = 32.
    if (end > FStream->capacity()) FStream->reserve(std::max<std::size_t>((end + 7) / 8 * 8, FStream->capacity() * 2));
    FStream->resize(end);
  }
  if (count > 0) std::memcpy(FStream->data() + FOffset + position, buffer, static_cast<std::size_t>(count));
  FPosition = position + count;
}

void TStreamWrapper::WriteString(const std::string& text) { WriteString(FPosition, text); }

void TStreamWrapper::WriteString(std::int64_t position, const std::string& text) {
  // The length is checked before anything is written, so a text that is too long leaves the table
  // unchanged.
  const std::int32_t count = CheckedPosition(static_cast<std::int64_t>(text.size()), FTableName);
  Write(position, &count, 4);
  Write(position + 4, text.data(), count);
}

// Copies from the source's cursor and moves both cursors on. ReadNodeTree needs the source's
// cursor moved, because the next node's entry follows the copied bytes.
void TStreamWrapper::CopyFrom(TStreamWrapper& source, std::int64_t bytesCount) {
  if (bytesCount <= 0) return;
  const std::uint8_t* data = source.DataAt(source.FPosition, bytesCount);
  source.FPosition += bytesCount;
  Write(data, bytesCount);
}

// Takes the whole source whatever its cursor says, and leaves that cursor alone, which lets
// WriteNodeTree pass a const node's named values.
void TStreamWrapper::CopyEntireContentsFrom(const TStreamWrapper& source) {
  const std::int64_t size = source.Size();
  if (size <= 0) return;
  Write(source.DataAt(0, size), size);
}

// ---- TStorageData -------------------------------------------------------------

TStorageData::TStorageData() { Reset(); }

// Gives each table a new buffer instead of emptying the old one, so windows that still share an
// old buffer keep their bytes. The name caches hold offsets into the old name table and have to go
// with it.
void TStorageData::Reset() {
  for (TStreamWrapper* table :
       {&FElementNames, &FInt32Values, &FInt64Values, &FDoubleValues, &FStringValues, &FBlobValues, &FElements})
    table->SetNewBuffer();
  ForgetNameCaches();
}

void TStorageData::ForgetNameCaches() {
  FCachedNames.clear();
  FReadCacheCaseInsensitive.clear();
}

// The cache is keyed by offset, so it is valid only for the current name table. Lowering happens
// on reading too, because a loaded table may hold names in mixed case.
std::string TStorageData::ReadNameCaseInsensitive(std::int32_t namePos, bool autoCache) {
  if (autoCache) {
    auto found = FReadCacheCaseInsensitive.find(namePos);
    if (found != FReadCacheCaseInsensitive.end()) return found->second;
  }
  std::string name = st::LowerAscii(FElementNames.ReadString(namePos));
  if (autoCache) FReadCacheCaseInsensitive.emplace(namePos, name);
  return name;
}

// Returns the offset of the lowered name and appends it only when it is not yet known, so "Width"
// and "width" share one offset. The lookup covers only names written since the last Reset: after a
// load, a name that is already in the file is appended once more, and both offsets remain usable.
std::int32_t TStorageData::WriteNameCaseInsensitive(const std::string& name) {
  const std::string lower = st::LowerAscii(name);
  FReadCacheCaseInsensitive.clear();
  auto found = FCachedNames.find(lower);
  if (found != FCachedNames.end()) return found->second;
  const std::int32_t position = CheckedPosition(FElementNames.Size(), FElementNames.TableName());
  FElementNames.WriteString(position, lower);
  FCachedNames.emplace(lower, position);
  return position;
}

// ---- THSVrkBinaryXML ----------------------------------------------------------

const THierarchicStorageClassInfo& THSVrkBinaryXML::StaticClass() {
  static const THierarchicStorageClassInfo info{"THSVrkBinaryXML", ".vrkml", true,
                                                [](const std::string& name) -> std::unique_ptr<THierarchicStorage> {
                                                  return std::make_unique<THSVrkBinaryXML>(name);
                                                }};
  return info;
}

THSVrkBinaryXML::THSVrkBinaryXML(const std::string& name)
    : THierarchicStorage(name, nullptr), FOwnsStorageData(true), FOwnedStorageData(std::make_unique<TStorageData>()) {
  // AddRecord writes through this pointer, so it has to be set first.
  FStorageData = FOwnedStorageData.get();
  AddRecord(name);
}

THSVrkBinaryXML::THSVrkBinaryXML(const std::string& name, THSVrkBinaryXML* parent, bool withRecord)
    : THierarchicStorage(name, parent), FOwnsStorageData(false), FStorageData(parent->FStorageData) {
  // The loader passes false, because its nodes take over records that are already in the Elements
  // table. Until ReadNodeTree sets the offset, such a node has no record of its own.
  if (withRecord) AddRecord(name);
}

THSVrkBinaryXML::~THSVrkBinaryXML() {
  // Children refer to the shared tables: free them before the tables go.
  FreeChildren();
}

std::unique_ptr<THierarchicStorage> THSVrkBinaryXML::CreateChild(const std::string& name) {
  return std::unique_ptr<THierarchicStorage>(new THSVrkBinaryXML(name, this, true));
}

// Appends a record with the name's offset and a zeroed type and value. Records are only ever
// appended whole, so their offsets are multiples of 9, which the loader checks.
void THSVrkBinaryXML::AddRecord(const std::string& name) {
  const std::int32_t namePos = FStorageData->WriteNameCaseInsensitive(name);
  TStreamWrapper& elements = FStorageData->FElements;
  const std::int32_t position = CheckedPosition(elements.Size(), elements.TableName());
  std::uint8_t bytes[kRecordSize] = {};
  std::memcpy(bytes, &namePos, 4);
  elements.Write(position, bytes, kRecordSize);
  // Set last, so a failed write leaves the node on its former record.
  FElementPos = position;
}

THSVrkBinaryXML::TElementRecord THSVrkBinaryXML::ReadRecord() const {
  // A node without a record reads as having no value, so the getters fall back to their defaults.
  if (FElementPos < 0) return {0, svtNone, 0};
  const std::uint8_t* bytes = FStorageData->FElements.DataAt(FElementPos, kRecordSize);
  TElementRecord record{};
  std::memcpy(&record.NamePos, bytes, 4);
  record.Type = bytes[4];
  std::memcpy(&record.Value, bytes + 5, 4);
  return record;
}

void THSVrkBinaryXML::WriteRecord(const TElementRecord& record) {
  // This only reserves the nine bytes; the caller's record then overwrites them, name offset
  // included.
  if (FElementPos < 0) AddRecord("");
  std::uint8_t bytes[kRecordSize];
  std::memcpy(bytes, &record.NamePos, 4);
  bytes[4] = record.Type;
  std::memcpy(bytes + 5, &record.Value, 4);
  FStorageData->FElements.Write(FElementPos, bytes, kRecordSize);
}

std::string THSVrkBinaryXML::Name() const {
  if (FElementPos < 0) return std::string();
  // The name comes from the table and not from the constructor's argument, so a node created as
  // "Width" reports "width".
  return FStorageData->ReadNameCaseInsensitive(ReadRecord().NamePos, true);
}

TStorageValueType THSVrkBinaryXML::ValueType() const {
  const std::uint8_t type = ReadRecord().Type;
  if (type > svtBlob)
    throw ECorruptStorage("Corrupt storage: node " + st::Quoted(Name()) + " has the unknown value type " +
                          std::to_string(type));
  return static_cast<TStorageValueType>(type);
}

// Returns the offset at which the caller must write the value. An unchanged type keeps its slot,
// so setting an integer repeatedly overwrites the same bytes. A new type gets a slot at the end of
// its table, and the old slot stays there unused. That new slot does not exist until the caller
// writes it; without the write, the next new value of this type would get the same offset.
std::int32_t THSVrkBinaryXML::SetElementValueType(TStorageValueType type) {
  TStreamWrapper* table = nullptr;
  switch (type) {
    case svtInt32: table = &FStorageData->FInt32Values; break;
    case svtInt64: table = &FStorageData->FInt64Values; break;
    case svtDouble: table = &FStorageData->FDoubleValues; break;
    case svtString: table = &FStorageData->FStringValues; break;
    case svtBlob: table = &FStorageData->FBlobValues; break;
    default: throw EStorageError("Cannot modify element type to " + std::to_string(static_cast<int>(type)));
  }
  if (FElementPos < 0) AddRecord("");
  TElementRecord record = ReadRecord();
  if (record.Type == type) return record.Value;
  record.Type = type;
  record.Value = CheckedPosition(table->Size(), table->TableName());
  WriteRecord(record);
  return record.Value;
}

void THSVrkBinaryXML::SetValueAsBoolean(bool value) {
  if (FElementPos < 0) AddRecord("");
  TElementRecord record = ReadRecord();
  record.Type = svtBoolean;
  // A boolean lives in the record itself and has no table, so nothing but the record is written.
  record.Value = value ? 1 : 0;
  WriteRecord(record);
}

void THSVrkBinaryXML::SetValueAsInt32(std::int32_t value) {
  // Refuse before the record changes, so a read-only tree stays as it was.
  if (!FStorageData->FInt32Values.CanWrite()) throw EStorageError("Cannot write to a read-only stream!");
  const std::int32_t position = SetElementValueType(svtInt32);
  FStorageData->FInt32Values.Write(position, &value, 4);
}

void THSVrkBinaryXML::SetValueAsInt64(std::int64_t value) {
  if (!FStorageData->FInt64Values.CanWrite()) throw EStorageError("Cannot write to a read-only stream!");
  const std::int32_t position = SetElementValueType(svtInt64);
  FStorageData->FInt64Values.Write(position, &value, 8);
}

void THSVrkBinaryXML::SetValueAsDouble(double value) {
  if (!FStorageData->FDoubleValues.CanWrite()) throw EStorageError("Cannot write to a read-only stream!");
  const std::int32_t position = SetElementValueType(svtDouble);
  FStorageData->FDoubleValues.Write(position, &value, 8);
}

// The text is always appended, since a new text may be longer than the old one. The old bytes stay
// in the table and are saved with it. Writing the text before the record means the record never
// points at text that failed to be stored.
void THSVrkBinaryXML::SetValueAsString(const std::string& value) {
  TStreamWrapper& table = FStorageData->FStringValues;
  const std::int32_t position = CheckedPosition(table.Size(), table.TableName());
  table.WriteString(position, value);
  if (FElementPos < 0) AddRecord("");
  TElementRecord record = ReadRecord();
  record.Type = svtString;
  record.Value = position;
  WriteRecord(record);
}

// A blob has the same form as a string, a 32-bit length and then the bytes, and is likewise
// appended before the record is changed.
void THSVrkBinaryXML::WriteRawBlob(const void* buffer, std::int64_t count) {
  TStreamWrapper& table = FStorageData->FBlobValues;
  const std::int32_t position = CheckedPosition(table.Size(), table.TableName());
  const std::int32_t count32 = CheckedPosition(count, table.TableName());
  table.Write(position, &count32, 4);
  table.Write(position + 4, buffer, count32);
  if (FElementPos < 0) AddRecord("");
  TElementRecord record = ReadRecord();
  record.Type = svtBlob;
  record.Value = position;
  WriteRecord(record);
}

bool THSVrkBinaryXML::GetValueAsBoolean(bool defaultValue) const {
  const TElementRecord record = ReadRecord();
  switch (record.Type) {
    case svtBoolean: return record.Value != 0;
    case svtString: return StringAsBoolean(FStorageData->FStringValues.ReadString(record.Value), defaultValue);
    default: return defaultValue;
  }
}

std::int32_t THSVrkBinaryXML::GetValueAsInt32(std::int32_t defaultValue) const {
  const TElementRecord record = ReadRecord();
  switch (record.Type) {
    case svtInt32: return FStorageData->FInt32Values.ReadInt32(record.Value);
    case svtInt64:
    case svtDouble:
    case svtString: return GetValueAsInteger(defaultValue);
    // Booleans end here as well: a stored true gives the default, not 1.
    default: return defaultValue;
  }
}

std::int64_t THSVrkBinaryXML::GetValueAsInt64(std::int64_t defaultValue) const {
  const TElementRecord record = ReadRecord();
  switch (record.Type) {
    case svtInt32: return FStorageData->FInt32Values.ReadInt32(record.Value);
    case svtInt64: {
      std::int64_t value = 0;
      FStorageData->FInt64Values.Read(record.Value, &value, 8);
      return value;
    }
    case svtDouble: {
      double value = 0;
      FStorageData->FDoubleValues.Read(record.Value, &value, 8);
      std::int64_t result = 0;
      // A double that the helper does not convert gives the default instead of a cut-off number.
      return st::DoubleAsInt64(value, result) ? result : defaultValue;
    }
    case svtString: {
      std::int64_t result = 0;
      return st::TryParseInt64(FStorageData->FStringValues.ReadString(record.Value), result) ? result : defaultValue;
    }
    default: return defaultValue;
  }
}

double THSVrkBinaryXML::GetValueAsDouble(double defaultValue) const {
  const TElementRecord record = ReadRecord();
  switch (record.Type) {
    case svtInt32: return FStorageData->FInt32Values.ReadInt32(record.Value);
    case svtInt64: {
      std::int64_t value = 0;
      FStorageData->FInt64Values.Read(record.Value, &value, 8);
      return static_cast<double>(value);
    }
    case svtDouble: {
      double value = 0;
      FStorageData->FDoubleValues.Read(record.Value, &value, 8);
      return value;
    }
    case svtString: return StorageStringToDouble(FStorageData->FStringValues.ReadString(record.Value), defaultValue);
    default: return defaultValue;
  }
}

std::string THSVrkBinaryXML::GetValueAsString(const std::string& defaultValue) const {
  const TElementRecord record = ReadRecord();
  switch (record.Type) {
    case svtBoolean: return BooleanAsString(record.Value != 0);
    case svtInt32: return std::to_string(FStorageData->FInt32Values.ReadInt32(record.Value));
    // The type is already known, so the 0 passed as default is never returned; the same holds for
    // doubles below.
    case svtInt64: return std::to_string(GetValueAsInt64(0));
    case svtDouble: return DoubleToStorageString(GetValueAsDouble(0));
    case svtString: {
      std::string text = FStorageData->FStringValues.ReadString(record.Value);
      // A stored empty text counts as no value, so a caller who passes a default cannot tell the
      // two apart.
      return text.empty() ? defaultValue : text;
    }
    default: return defaultValue;
  }
}

std::int64_t THSVrkBinaryXML::GetRawBlobSize() const {
  const TElementRecord record = ReadRecord();
  if (record.Type != svtBlob) return 0;
  return FStorageData->FBlobValues.ReadInt32(record.Value);
}

// The buffer has to match the stored length exactly; GetRawBlobSize gives that length. A node
// holding another type counts as 0 bytes, so it accepts only an empty buffer.
void THSVrkBinaryXML::ReadRawBlob(std::span<std::uint8_t> buffer) const {
  const TElementRecord record = ReadRecord();
  const std::int64_t size = record.Type == svtBlob ? FStorageData->FBlobValues.ReadInt32(record.Value) : 0;
  if (size < 0 || static_cast<std::uint64_t>(size) != buffer.size())
    throw ECorruptStorage("Corrupt storage: blob of node " + st::Quoted(Name()) + " holds " + std::to_string(size) +
                          " bytes, " + std::to_string(buffer.size()) + " were asked for");
  // The first four bytes at the offset are the length, so the content starts at + 4.
  if (size > 0) FStorageData->FBlobValues.Read(static_cast<std::int64_t>(record.Value) + 4, buffer.data(), size);
}

// ---- Named values -------------------------------------------------------------

int THSVrkBinaryXML::GetNamedValueCount() const {
  return _FNamedValues ? static_cast<int>(_FNamedValues->Size() / kNamedValueEntrySize) : 0;
}

std::int32_t THSVrkBinaryXML::ReadNamedValueNamePos(int index) const {
  if (!_FNamedValues) throw EStorageError("NamedValues unassigned for " + Name());
  const std::int64_t position = static_cast<std::int64_t>(index) * kNamedValueEntrySize;
  // The position is computed in 64 bits, so a large index cannot wrap round and pass. With 24
  // bytes stored, indexes 0 to 2 are valid.
  if (index < 0 || position + kNamedValueEntrySize > _FNamedValues->Size())
    throw EStorageError("Unabled to read named value at index " + std::to_string(index) + " for a stream of " +
                        std::to_string(_FNamedValues->Size()) + " bytes");
  return _FNamedValues->ReadInt32(position);
}

std::int32_t THSVrkBinaryXML::ReadNamedValueValuePos(int index) const {
  // Called only for its checks on the table and the index; its result is not needed.
  ReadNamedValueNamePos(index);
  return _FNamedValues->ReadInt32(static_cast<std::int64_t>(index) * kNamedValueEntrySize + 4);
}

std::string THSVrkBinaryXML::GetNamedValueName(int index) const {
  return NormalizeName(FStorageData->ReadNameCaseInsensitive(ReadNamedValueNamePos(index), true));
}

// Searches from the front, so the first of several equal names wins. The name passed in must
// already be normalized, as the stored ones are normalized before comparing.
int THSVrkBinaryXML::FindNamedValue(const std::string& normalizedName) const {
  const int count = GetNamedValueCount();
  for (int i = 0; i < count; ++i)
    if (st::SameTextAscii(GetNamedValueName(i), normalizedName)) return i;
  return -1;
}

std::string THSVrkBinaryXML::GetNamedValue(const std::string& name, const std::string& defaultValue) const {
  const int index = FindNamedValue(NormalizeName(name));
  if (index < 0) return defaultValue;
  std::string text = FStorageData->FStringValues.ReadString(ReadNamedValueValuePos(index));
  return text.empty() ? defaultValue : text;
}

// The text is appended first and the eight-byte entry written last, so an entry never points at
// text that is not there. Replacing a value redirects its entry and leaves the old text in the
// table.
void THSVrkBinaryXML::SetNamedValue(const std::string& name, const std::string& value) {
  const std::string normalized = NormalizeName(name);
  if (normalized.empty()) throw EEmptyName("A named value of node " + st::Quoted(Name()) + " was given an empty name");
  const int index = FindNamedValue(normalized);
  // Setting an equal value stops here, which keeps the string table from growing and lets the call
  // succeed on a read-only tree.
  if (index >= 0 && FStorageData->FStringValues.ReadString(ReadNamedValueValuePos(index)) == value) return;
  const std::int32_t namePos = FStorageData->WriteNameCaseInsensitive(normalized);
  TStreamWrapper& strings = FStorageData->FStringValues;
  const std::int32_t valuePos = CheckedPosition(strings.Size(), strings.TableName());
  strings.WriteString(valuePos, value);
  const std::int32_t entry[2] = {namePos, valuePos};
  if (index >= 0) {
    _FNamedValues->Write(static_cast<std::int64_t>(index) * kNamedValueEntrySize, entry, kNamedValueEntrySize);
  } else {
    if (!_FNamedValues) {
      _FNamedValues = std::make_unique<TStreamWrapper>("named values");
      _FNamedValues->SetNewBuffer();
    }
    // Writing at the table's size appends: with two entries present, the third goes to byte 16.
    _FNamedValues->Write(_FNamedValues->Size(), entry, kNamedValueEntrySize);
  }
}

// ---- Whole tree ---------------------------------------------------------------

void THSVrkBinaryXML::ClearContents() {
  std::string name;
  try {
    name = Name();
  } catch (const ECorruptStorage&) {
    // A root whose load failed half-way keeps no usable name.
  }
  THierarchicStorage::ClearContents();
  _FNamedValues.reset();
  FSourceFileStream.reset();
  // Only the root may empty the tables, since other nodes still use them. A descendant just leaves
  // its old record behind and gets a new one at the end. The name had to be read before this step.
  if (FOwnsStorageData) FStorageData->Reset();
  // If AddRecord throws, the node then has no record, not an offset into tables that were emptied.
  FElementPos = -1;
  AddRecord(name);
}

// Writes a node before its children, with one entry in each table per node. A root with one named
// value and two leaves without any gives 12 + 4 + 4 = 20 bytes of attributes and 3 * 8 = 24 bytes
// of hierarchy. A node without named values still writes a size of 0, because the loader reads an
// entry for every node.
void THSVrkBinaryXML::WriteNodeTree(TStreamWrapper& attributes, TStreamWrapper& hierarchy) const {
  const std::int32_t namedSize = _FNamedValues ? CheckedPosition(_FNamedValues->Size(), attributes.TableName()) : 0;
  attributes.Write(&namedSize, 4);
  if (_FNamedValues) attributes.CopyEntireContentsFrom(*_FNamedValues);
  const std::int32_t entry[2] = {FElementPos, ChildCount()};
  hierarchy.Write(entry, 8);
  const int count = ChildCount();
  for (int i = 0; i < count; ++i)
    static_cast<const THSVrkBinaryXML*>(GetChildByIndex(i))->WriteNodeTree(attributes, hierarchy);
}

// Builds the file in memory first, so a table that is too large throws before the stream receives
// anything. Called on a descendant, it writes the shared tables in full but only that node's
// subtree in the hierarchy.
void THSVrkBinaryXML::SaveToStream(std::ostream& stream) const {
  TStreamWrapper attributes("Attributes"), hierarchy("ElementsHierarchy");
  attributes.SetNewBuffer();
  hierarchy.SetNewBuffer();
  WriteNodeTree(attributes, hierarchy);

  std::string out = HeaderText();
  // This byte ends the header; the loader searches for its first occurrence.
  out += '\x1A';
  const TStorageData& data = *FStorageData;
  AppendSection(out, "Elements", data.FElements);
  AppendSection(out, "Names", data.FElementNames);
  AppendSection(out, "DataDouble", data.FDoubleValues);
  AppendSection(out, "DataInt32", data.FInt32Values);
  AppendSection(out, "DataInt64", data.FInt64Values);
  AppendSection(out, "DataString", data.FStringValues);
  AppendSection(out, "DataBlob", data.FBlobValues);
  AppendSection(out, "Attributes", attributes);
  AppendSection(out, "ElementsHierarchy", hierarchy);
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!stream) throw EStorageError("Cannot write the binary storage " + st::Quoted(Name()) + " to its stream");
}

void THSVrkBinaryXML::LoadFromStream(std::istream& stream, bool preferCaching) {
  FreeChildren();
  _FNamedValues.reset();
  auto source = std::make_shared<TStreamWrapper::TBuffer>(std::istreambuf_iterator<char>(stream),
                                                          std::istreambuf_iterator<char>());
  FSourceFileStream = std::make_unique<TStreamWrapper>("file");
  // The copied tables are writable and the windows are not, so the same flag decides both.
  FSourceFileStream->SetStream(source, preferCaching, 0, -1);
  const std::int64_t fileSize = static_cast<std::int64_t>(source->size());

  // The marker alone takes 25 bytes, and the byte that ends the header must follow it.
  if (fileSize <= 25)
    throw ENotAStorageFile("Not a binary storage file: " + std::to_string(fileSize) + " bytes are too few");
  const auto marker = std::find(source->begin(), source->end(), std::uint8_t{0x1A});
  if (marker == source->end()) throw ENotAStorageFile("Not a binary storage file: the end of the header is missing");
  const std::string header(source->begin(), marker);
  if (header.rfind(kHeaderMarker, 0) != 0)
    throw ENotAStorageFile("Not a binary storage file: the header does not begin with " + st::Quoted(kHeaderMarker));

  // Only the minimum reader version is read from the header.
  const std::string key = st::LowerAscii(std::string(kMinimumReaderVersionKey) + "=");
  // The offset found in the lowered copy is then used in the original header, so lowering must not
  // change the length.
  const std::size_t keyPos = st::LowerAscii(header).find(key);
  const std::size_t lineEnd = keyPos == std::string::npos ? std::string::npos : header.find("\r\n", keyPos);
  if (lineEnd == std::string::npos)
    throw EStorageError(std::string("Didn't find required attribute ") + kMinimumReaderVersionKey +
                        " in the file header!");
  const std::string versionText = header.substr(keyPos + key.size(), lineEnd - keyPos - key.size());
  std::int32_t version = 0;
  if (!st::TryParseInt32(versionText, version))
    throw EStorageConvertError(st::Quoted(versionText) + " is not a valid integer value");
  // A file that requires version 1 or lower is accepted; one that requires 2 is refused.
  if (version > kReaderVersion)
    throw EStorageIncompatibleFile("Data storage is newer than this application supports.\r\n(Storage version " +
                                   std::to_string(version) + " required, but " + std::to_string(kReaderVersion) +
                                   " available.)");

  // Done only after the header has been accepted, so a file refused before this point leaves the
  // tables and this node's record in place.
  FStorageData->Reset();
  FElementPos = -1;
  TStreamWrapper attributes("Attributes"), hierarchy("ElementsHierarchy");
  attributes.SetNewBuffer();
  hierarchy.SetNewBuffer();
  TStorageData& data = *FStorageData;
  const std::pair<const char*, TStreamWrapper*> sections[] = {
      {"Elements", &data.FElements},     {"Names", &data.FElementNames},    {"DataDouble", &data.FDoubleValues},
      {"DataInt32", &data.FInt32Values}, {"DataInt64", &data.FInt64Values}, {"DataString", &data.FStringValues},
      {"DataBlob", &data.FBlobValues},   {"Attributes", &attributes},       {"ElementsHierarchy", &hierarchy}};

  TStreamWrapper& file = *FSourceFileStream;
  std::int64_t position = (marker - source->begin()) + 1;
  while (position < fileSize) {
    const std::int64_t sectionStart = position;
    const std::string name = file.ReadString(position);
    const std::int32_t size = file.ReadInt32(file.Position());
    const std::int64_t contentPos = file.Position();
    // The + 2 is the CRLF after the content: 20 bytes at position 100 need a file of at least 122
    // bytes.
    if (size < 0 || contentPos + size + 2 > fileSize)
      throw ECorruptStorage("Corrupt storage: section " + st::Quoted(name) + " at byte " +
                            std::to_string(sectionStart) + " declares " + std::to_string(size) +
                            " bytes, but the file ends at byte " + std::to_string(fileSize));
    // Sections are matched by name, so their order does not matter and unknown ones are skipped.
    // If a name occurs twice, the later section replaces the earlier; a table that is absent stays
    // empty.
    for (const auto& [sectionName, table] : sections) {
      if (!st::SameTextAscii(name, sectionName)) continue;
      if (preferCaching) {
        table->SetNewBuffer();
        table->Write(file.DataAt(contentPos, size), size);
        table->SetPosition(0);
      } else {
        // No bytes are copied here; the window keeps the file's buffer alive by sharing it, and
        // later writes to this table throw.
        table->SetStreamFrom(file, false, contentPos, size);
      }
    }
    position = contentPos + size + 2;
  }
  // Even a single node has an entry in both tables, so an empty one means that its section is
  // absent or has no content.
  if (hierarchy.Size() == 0) throw ECorruptStorage("The data stream does not contain element hierarchy information.");
  if (attributes.Size() == 0) throw ECorruptStorage("The data stream does not contain attributes information.");

  attributes.SetPosition(0);
  hierarchy.SetPosition(0);
  ReadNodeTree(attributes, hierarchy, preferCaching, 0);
}

// Reads one node at the cursors of both tables, then its children, in the order WriteNodeTree
// wrote them. Both cursors must stand at this node's entry on the way in, and they end behind its
// whole subtree. The depth limit bounds the recursion on corrupt input.
void THSVrkBinaryXML::ReadNodeTree(TStreamWrapper& attributes, TStreamWrapper& hierarchy, bool preferCaching,
                                   int depth) {
  if (depth > kMaxLoadDepth)
    throw ECorruptStorage("Corrupt storage: nodes nested deeper than " + std::to_string(kMaxLoadDepth) + " levels");
  const std::int64_t entryPos = attributes.Position();
  const std::int32_t namedSize = attributes.ReadInt32(entryPos);
  // The size must consist of whole entries that fit in the rest of the table: 16 is possible, 12
  // is not.
  if (namedSize < 0 || namedSize % kNamedValueEntrySize != 0 || namedSize > attributes.Size() - entryPos - 4)
    throw ECorruptStorage("Corrupt storage: named values at byte " + std::to_string(entryPos) +
                          " of the Attributes table declare " + std::to_string(namedSize) + " bytes");
  _FNamedValues.reset();
  if (namedSize > 0) {
    _FNamedValues = std::make_unique<TStreamWrapper>("named values");
    if (preferCaching) {
      _FNamedValues->SetNewBuffer();
      _FNamedValues->CopyFrom(attributes, namedSize);
    } else {
      _FNamedValues->SetStreamFrom(attributes, false, entryPos + 4, namedSize);
      // Making a window does not move the cursor of attributes as CopyFrom does, so it is moved
      // past the entries here.
      attributes.SetPosition(entryPos + 4 + namedSize);
    }
  }
  const std::int64_t hierarchyPos = hierarchy.Position();
  const std::int32_t elementPos = hierarchy.ReadInt32(hierarchyPos);
  const std::int32_t childCount = hierarchy.ReadInt32(hierarchyPos + 4);
  // Each child needs at least one 8-byte entry of its own, so 16 remaining bytes allow at most two
  // children. This stops an absurd count before any node is created.
  if (childCount < 0 || static_cast<std::int64_t>(childCount) * 8 > hierarchy.Size() - hierarchy.Position())
    throw ECorruptStorage("Corrupt storage: node at byte " + std::to_string(hierarchyPos) +
                          " of the ElementsHierarchy table declares " + std::to_string(childCount) +
                          " children, more than the table holds");
  // Records start at multiples of 9, so 18 can be valid but 20 would point into the middle of a
  // record.
  if (elementPos < 0 || elementPos % kRecordSize != 0 ||
      static_cast<std::int64_t>(elementPos) + kRecordSize > FStorageData->FElements.Size())
    throw ECorruptStorage("Corrupt storage: element record position " + std::to_string(elementPos) +
                          " is outside the Elements table (" + std::to_string(FStorageData->FElements.Size()) +
                          " bytes)");
  FElementPos = elementPos;
  // Reads through the offset just set, so it must come after that assignment.
  ValidateLoadedNode();
  for (std::int32_t i = 0; i < childCount; ++i) {
    auto* child = static_cast<THSVrkBinaryXML*>(
        AppendChild(std::unique_ptr<THierarchicStorage>(new THSVrkBinaryXML("", this, false))));
    // The child is already attached when it is read, so if this throws, the tree still owns it.
    child->ReadNodeTree(attributes, hierarchy, preferCaching, depth + 1);
  }
}

// Follows each offset of the node once, so corrupt data makes the load fail and not some later
// getter. Calls to DataAt serve only for their range check, which also rejects negative offsets
// and lengths. Reading the names fills the cache as well.
void THSVrkBinaryXML::ValidateLoadedNode() {
  const TElementRecord record = ReadRecord();
  FStorageData->ReadNameCaseInsensitive(record.NamePos, true);
  TStorageData& data = *FStorageData;
  switch (record.Type) {
    case svtNone:
    case svtBoolean: break;
    case svtInt32: data.FInt32Values.DataAt(record.Value, 4); break;
    case svtInt64: data.FInt64Values.DataAt(record.Value, 8); break;
    case svtDouble: data.FDoubleValues.DataAt(record.Value, 8); break;
    case svtString: {
      const std::int32_t length = data.FStringValues.ReadInt32(record.Value);
      data.FStringValues.DataAt(static_cast<std::int64_t>(record.Value) + 4, length);
      break;
    }
    case svtBlob: {
      const std::int32_t length = data.FBlobValues.ReadInt32(record.Value);
      data.FBlobValues.DataAt(static_cast<std::int64_t>(record.Value) + 4, length);
      break;
    }
    default:
      throw ECorruptStorage("Corrupt storage: element record at " + std::to_string(FElementPos) +
                            " has the unknown value type " + std::to_string(record.Type));
  }
  // Named values need _FNamedValues to be in place already, which is why ReadNodeTree fills it
  // before calling this method.
  const int count = GetNamedValueCount();
  for (int i = 0; i < count; ++i) {
    FStorageData->ReadNameCaseInsensitive(ReadNamedValueNamePos(i), true);
    const std::int32_t valuePos = ReadNamedValueValuePos(i);
    const std::int32_t length = data.FStringValues.ReadInt32(valuePos);
    data.FStringValues.DataAt(static_cast<std::int64_t>(valuePos) + 4, length);
  }
}

}  // namespace vrk::objectmodel
