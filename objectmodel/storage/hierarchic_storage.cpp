/*
 * Carries the form-independent half of the storage tree, built on the virtual getters, setters and
 * stream methods that each form supplies. Blob calls pass through a compression layer here before
 * they reach the raw blob methods, and two named values on the node record whether and how the
 * bytes were packed. File loading and saving wrap the stream methods with error texts and safe
 * replacement. Copying walks two trees through the public interface only, which is what lets a
 * conversion cross forms. The list of forms and the compression switch are process-wide state
 * without a lock, so InitialiseHierarchicStorage must run before extensions are looked up or files
 * converted.
 */
#include "objectmodel/storage/hierarchic_storage.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

#include "objectmodel/hidden_toggles.h"
#include "objectmodel/storage/binary_storage.h"
#include "objectmodel/storage/json_storage.h"
#include "objectmodel/storage/storage_text.h"
#include "objectmodel/storage/xml_storage.h"
#include "runtime/number_format.h"
#include "runtime/replace_file.h"

namespace vrk::objectmodel {

namespace st = storage_text;

namespace {

// Consulted only when a blob is written. Reading goes by the node's own named values, so blobs
// compressed earlier stay readable while the switch is on.
bool gBlobCompressionDisabled = false;

// The list is created on first use, so registration does not depend on the order in which static
// objects of different files are initialised. It holds plain pointers, so a registered class info
// must outlive its entry.
std::vector<THierarchicStorageClass>& Registry() {
  static std::vector<THierarchicStorageClass> registry;
  return registry;
}

// zlib's worst expansion is about 1:1032; a declared size far beyond that
// for the stored bytes cannot be genuine and is refused before allocating.
constexpr std::int64_t kMaxInflateRatio = 1032;

// Refuses, before anything is allocated for it, a declared blob size that
// the stored bytes cannot yield: negative, different from the stored count
// of an uncompressed blob, or beyond what zlib can inflate the stored
// bytes to. Raises "Unsupported compression mode" for a mode other than zlib.
void CheckDeclaredBlobSize(const THierarchicStorage& node, std::int64_t declared) {
  const std::string mode = node.GetNamedValue(kNodeCompressionType, "");
  const std::int64_t rawSize = node.GetRawBlobSize();
  // A negative size can come from the named value, which parses as a signed number, for example
  // "-5". It has to be refused before a caller casts it to an unsigned size.
  if (declared < 0)
    throw ECorruptStorage("Corrupt storage: blob of node " + st::Quoted(node.Name()) + " declares a negative size");
  if (mode.empty()) {
    // Without a compression type the stored bytes are the blob itself. A node that declares 500
    // bytes and stores 40 is refused here.
    if (rawSize != declared)
      throw ECorruptStorage("Corrupt storage: blob of node " + st::Quoted(node.Name()) + " holds " +
                            std::to_string(rawSize) + " bytes, but declares " + std::to_string(declared));
    return;
  }
  if (!st::SameTextAscii(mode, "zlib")) throw EStorageError("Unsupported compression mode: " + st::Quoted(mode));
  // The 64 added bytes give very short streams some slack. With 36 stored bytes the limit is (36 +
  // 64) * 1032 = 103200, so a declared 103201 is refused without allocating it.
  if (rawSize < 0 || declared > (rawSize + 64) * kMaxInflateRatio)
    throw ECorruptStorage("Corrupt storage: compressed blob of node " + st::Quoted(node.Name()) + " of " +
                          std::to_string(rawSize) + " bytes cannot inflate to the declared " +
                          std::to_string(declared) + " bytes");
}

}  // namespace

// ---- Construction and tree --------------------------------------------------

THierarchicStorage::THierarchicStorage(const std::string& name, THierarchicStorage* parent) : FParent(parent) {
  // A std::string can hold a zero character in its middle, so the whole length is searched.
  // Children pass here too, because CreateChild constructs them through this base.
  if (name.find('\0') != std::string::npos) throw EInvalidName("Cannot specify a name with a #0 in it!");
}

THierarchicStorage::~THierarchicStorage() = default;

THierarchicStorage* THierarchicStorage::HierarchyRoot() {
  THierarchicStorage* node = this;
  while (node->FParent != nullptr) node = node->FParent;
  return node;
}

// The list pointer stays null until the first child is appended and is null again after
// FreeChildren, so null means no children.
int THierarchicStorage::ChildCount() const { return _FChildren ? static_cast<int>(_FChildren->size()) : 0; }

THierarchicStorage* THierarchicStorage::GetChildByIndex(int index) const {
  if (!_FChildren) throw EStorageError("Children do not exist for " + Name());
  if (index < 0 || index >= static_cast<int>(_FChildren->size()))
    throw EStorageError("Child index " + std::to_string(index) + " out of bounds (0.." +
                        std::to_string(static_cast<int>(_FChildren->size()) - 1) + ") for " + Name());
  return (*_FChildren)[static_cast<std::size_t>(index)].get();
}

// Scans the children in insertion order, so the first of several children with the same name wins
// and the cost grows with their number.
THierarchicStorage* THierarchicStorage::GetChildByName(std::string_view name) const {
  if (!_FChildren) return nullptr;
  for (const auto& child : *_FChildren)
    if (st::SameTextAscii(child->Name(), name)) return child.get();
  return nullptr;
}

THierarchicStorage* THierarchicStorage::AddChild(const std::string& name) { return AppendChild(CreateChild(name)); }

// Takes ownership, but does not set or check the child's parent, which its constructor has already
// fixed. The returned pointer addresses the node and not the list slot, so it stays valid when the
// vector grows.
THierarchicStorage* THierarchicStorage::AppendChild(std::unique_ptr<THierarchicStorage> child) {
  if (!_FChildren) _FChildren = std::make_unique<std::vector<std::unique_ptr<THierarchicStorage>>>();
  _FChildren->push_back(std::move(child));
  return _FChildren->back().get();
}

// Destroys the whole subtree below this node, since each child owns its own list. Child pointers
// handed out earlier dangle afterwards.
void THierarchicStorage::FreeChildren() { _FChildren.reset(); }

void THierarchicStorage::ClearContents() { FreeChildren(); }

std::string THierarchicStorage::NormalizeName(const std::string& name) const {
  return st::LowerAscii(st::TrimBlanks(name));
}

// ---- Values -------------------------------------------------------------------

std::int32_t THierarchicStorage::GetValueAsInt32(std::int32_t defaultValue) const {
  return GetValueAsInteger(defaultValue);
}

void THierarchicStorage::SetValueAsInt32(std::int32_t value) { SetValueAsInt64(value); }

// Reads through the 64-bit getter and then checks the range, so 2147483648 raises an error instead
// of wrapping to a negative number. The default passes the same check, so a default outside 32
// bits raises as well when it is the value returned.
std::int32_t THierarchicStorage::GetValueAsInteger(std::int64_t defaultValue) const {
  const std::int64_t value = GetValueAsInt64(defaultValue);
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    throw EStorageRangeError("Range check error: the value " + std::to_string(value) + " of node " +
                             st::Quoted(Name()) + " does not fit into a 32-bit integer");
  return static_cast<std::int32_t>(value);
}

void THierarchicStorage::SetValueAsInteger(std::int64_t value) { SetValueAsInt64(value); }

// ---- Blobs --------------------------------------------------------------------

bool THierarchicStorage::BlobCompressionDisabled() { return gBlobCompressionDisabled; }
void THierarchicStorage::SetBlobCompressionDisabled(bool disabled) { gBlobCompressionDisabled = disabled; }

// Reports the size as declared, without checking it against the stored bytes. Callers that
// allocate or copy by it run CheckDeclaredBlobSize first.
std::int64_t THierarchicStorage::GetValueAsBlobSize() const {
  std::int32_t size = 0;
  if (st::TryParseInt32(GetNamedValue(kNodeUncompressedSizeBytes, ""), size)) return size;
  return GetRawBlobSize();
}

void THierarchicStorage::GetValueAsBlobBuffer(std::span<std::uint8_t> buffer) const {
  const std::string mode = GetNamedValue(kNodeCompressionType, "");
  const std::int64_t declared = GetValueAsBlobSize();
  // The cast turns a negative declared size into a huge unsigned number, which then cannot match
  // the buffer's size either.
  if (static_cast<std::uint64_t>(declared) != buffer.size())
    throw EStorageError("Blob buffer of " + std::to_string(buffer.size()) + " bytes given for the blob of node " +
                        st::Quoted(Name()) + ", which holds " + std::to_string(declared) + " bytes");
  CheckDeclaredBlobSize(*this, declared);
  if (mode.empty()) {
    ReadRawBlob(buffer);
    return;
  }
  const std::int64_t rawSize = GetRawBlobSize();
  // The cast is valid because CheckDeclaredBlobSize has refused a negative stored count for a
  // compressed blob.
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(rawSize));
  ReadRawBlob(raw);
  // Inflate into the caller's buffer, which is exactly the declared size;
  // zlib never writes past destLen.
  uLongf destLen = static_cast<uLongf>(buffer.size());
  // An empty span may have a null data pointer, so zlib gets the address of this byte instead,
  // together with a length of 0.
  std::uint8_t dummy = 0;
  const int result =
      uncompress(buffer.empty() ? &dummy : buffer.data(), &destLen, raw.data(), static_cast<uLong>(raw.size()));
  // Both tests are needed. A stream that yields more than the buffer holds makes zlib return an
  // error, while one that yields less succeeds with a smaller destLen.
  if (result != Z_OK || destLen != buffer.size())
    throw ECorruptStorage("Corrupt storage: compressed blob of node " + st::Quoted(Name()) +
                          " does not inflate to its declared size of " + std::to_string(declared) + " bytes");
}

void THierarchicStorage::SetValueAsBlobBuffer(const void* buffer, std::int64_t bytesCount) {
  if (bytesCount < 0) throw EStorageError("Negative blob size " + std::to_string(bytesCount));
  // The limit is inclusive: 100 bytes are stored raw, 101 are compressed.
  if (bytesCount <= kBlobCompressionThreshold || gBlobCompressionDisabled) {
    WriteRawBlob(buffer, bytesCount);
    return;
  }
  // compressBound gives the worst-case output size, so compress2 cannot run out of room. The call
  // then lowers compressedSize to the bytes really produced, and only those are written, not the
  // whole vector.
  uLongf compressedSize = compressBound(static_cast<uLong>(bytesCount));
  std::vector<std::uint8_t> compressed(compressedSize);
  const int result = compress2(compressed.data(), &compressedSize, static_cast<const Bytef*>(buffer),
                               static_cast<uLong>(bytesCount), Z_DEFAULT_COMPRESSION);
  if (result != Z_OK) throw EStorageError("Cannot compress the blob of node " + st::Quoted(Name()));
  SetNamedValue(kNodeCompressionType, "zlib");
  SetNamedValue(kNodeUncompressedSizeBytes, std::to_string(bytesCount));
  WriteRawBlob(compressed.data(), static_cast<std::int64_t>(compressedSize));
}

std::vector<std::uint8_t> THierarchicStorage::GetValueAsBlob() const {
  const std::int64_t size = GetValueAsBlobSize();
  // Must come before the vector is sized, or a corrupt declaration could demand up to 2 GB.
  // GetValueAsBlobBuffer repeats the check because it can also be called directly.
  CheckDeclaredBlobSize(*this, size);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  GetValueAsBlobBuffer(bytes);
  return bytes;
}

void THierarchicStorage::SetValueAsBlob(std::span<const std::uint8_t> bytes) {
  SetValueAsBlobBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

// ---- Files --------------------------------------------------------------------

void THierarchicStorage::LoadFromStream(std::istream&, bool) {}
// Writes nothing by itself. A form has to override it, otherwise SaveToFile would put an empty
// file in place.
void THierarchicStorage::SaveToStream(std::ostream&) const {}

void THierarchicStorage::LoadFromFile(const std::string& fileName, bool preferCaching) {
  if (FParent != nullptr) throw EStorageError("Can only load root storage from file!");
  // Runs before the file is opened, so the old tree is gone even when the file cannot be read.
  ClearContents();
  try {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) throw EStorageError("cannot open the file for reading");
    LoadFromStream(file, preferCaching);
  } catch (EStorageError& error) {
    // The text is changed on the caught object itself and a bare throw passes that object on, so
    // callers can still tell ECorruptStorage from other storage errors.
    error.SetMessage("Error reading " + st::Quoted(fileName) + ": " + error.Message());
    throw;
  } catch (runtime::EVrkError& error) {
    throw EStorageError("Error reading " + st::Quoted(fileName) + ": " + error.what());
  }
}

void THierarchicStorage::SaveToFile(const std::string& fileName, bool forceDirectories) const {
  std::ostringstream text(std::ios::binary);
  SaveToStream(text);
  const std::filesystem::path path(fileName);
  // A bare file name such as "a.xml" has no parent path and needs no folder. A folder that already
  // exists is no error for create_directories.
  if (forceDirectories && path.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
      throw EStorageError("Cannot create the folder " + st::Quoted(path.parent_path().string()) + ": " +
                          error.message());
  }
  // Through a temporary file renamed into place: settings and libraries are
  // rewritten on every change, and an interrupted write must not lose them.
  std::string error;
  if (!runtime::ReplaceFileContents(fileName, std::move(text).str(), error))
    throw EStorageError("Cannot write the file " + st::Quoted(fileName) + ": " + error);
}

// ---- Copy, comparison ---------------------------------------------------------

void THierarchicStorage::CopyContentsFrom(const THierarchicStorage& source) {
  if (ChildCount() > 0 || GetNamedValueCount() > 0)
    throw EStorageError("Cannot copy to an already initialized storage: " + Name());
  const int namedCount = source.GetNamedValueCount();
  for (int i = 0; i < namedCount; ++i) {
    const std::string name = source.GetNamedValueName(i);
    SetNamedValue(name, source.GetNamedValue(name, ""));
  }
  switch (source.ValueType()) {
    // svtNone is also what the base ValueType returns, so a node whose form reports no type still
    // has its text carried over.
    case svtNone: SetValueAsString(source.GetValueAsString("")); break;
    case svtBoolean: SetValueAsBoolean(source.GetValueAsBoolean(false)); break;
    case svtInt32: SetValueAsInt32(source.GetValueAsInt32(0)); break;
    case svtInt64: SetValueAsInt64(source.GetValueAsInt64(0)); break;
    case svtDouble: SetValueAsDouble(source.GetValueAsDouble(0.0)); break;
    case svtBlob: {
      const std::vector<std::uint8_t> bytes = source.GetValueAsBlob();
      SetValueAsBlob(bytes);
      break;
    }
    // The order of the tests matters: integer first, then double, then Boolean. "42" becomes an
    // integer. "1.50" parses as a number but would be written back as "1.5", so it stays a string
    // and keeps its spelling. "True" stays a string too, because only the exact lower-case words
    // count.
    case svtString: {
      const std::string text = source.GetValueAsString("");
      std::int32_t integer = 0;
      double number = 0;
      if (st::TryParseInt32(text, integer)) {
        SetValueAsInteger(integer);
      } else if (runtime::TryStrToFloat(text, number, runtime::DotFormatSettings()) && std::isfinite(number)) {
        if (DoubleToStorageString(number) == text)
          SetValueAsDouble(number);
        else
          SetValueAsString(text);
      } else if (text == "true" || text == "false") {
        SetValueAsBoolean(text == "true");
      } else {
        SetValueAsString(text);
      }
      break;
    }
    default: throw EStorageError("Unexpected value type: " + std::to_string(static_cast<int>(ValueType())));
  }
  const int childCount = source.ChildCount();
  for (int i = 0; i < childCount; ++i) {
    const THierarchicStorage* sourceChild = source.GetChildByIndex(i);
    // The child is created by the target, so it takes the target's form whatever form the source
    // has.
    AddChild(sourceChild->Name())->CopyContentsFrom(*sourceChild);
  }
}

// Children are compared by position, so their order counts, while named values are looked up by
// name and may stand in a different order. The counts are compared first, which keeps every child
// index valid for both nodes.
bool THierarchicStorage::SameAs(const THierarchicStorage& other) const {
  if (Name() != other.Name() || GetValueAsString("") != other.GetValueAsString("") ||
      ChildCount() != other.ChildCount() || GetNamedValueCount() != other.GetNamedValueCount())
    return false;
  const int childCount = ChildCount();
  for (int i = 0; i < childCount; ++i)
    if (!GetChildByIndex(i)->SameAs(*other.GetChildByIndex(i))) return false;
  const int namedCount = GetNamedValueCount();
  for (int i = 0; i < namedCount; ++i) {
    const std::string name = GetNamedValueName(i);
    if (GetNamedValue(name, "") != other.GetNamedValue(name, "")) return false;
  }
  if (ValueType() == svtBlob) {
    if (other.ValueType() != svtBlob) return false;
    if (GetValueAsBlobSize() != other.GetValueAsBlobSize()) return false;
    // Both blobs are unpacked before the comparison, so a compressed and an uncompressed copy of
    // the same bytes have equal content here. The sizes are compared first to avoid unpacking in
    // vain.
    if (GetValueAsBlobSize() > 0 && GetValueAsBlob() != other.GetValueAsBlob()) return false;
  }
  return true;
}

// ---- Class-level --------------------------------------------------------------

bool THierarchicStorage::StringAsBoolean(std::string_view text, bool defaultValue) {
  // Only the first character decides, and blanks are not skipped: "yes" gives true, while "1" and
  // " true" give the default. The empty check must come first, since front() on empty text is
  // undefined.
  if (text.empty()) return defaultValue;
  switch (text.front()) {
    case 'T':
    case 't':
    case 'Y':
    case 'y': return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n': return false;
    default: return defaultValue;
  }
}

std::string THierarchicStorage::BooleanAsString(bool value) { return value ? "true" : "false"; }

std::string THierarchicStorage::DoubleToStorageString(double value) { return runtime::FloatToStrFullDot(value); }

double THierarchicStorage::StorageStringToDouble(std::string_view text, double defaultValue) {
  double value = 0;
  return TryStorageStringToDouble(text, value) ? value : defaultValue;
}

bool THierarchicStorage::TryStorageStringToDouble(std::string_view text, double& value) {
  text = st::TrimBlanks(text);
  return !text.empty() && runtime::TryStrToFloat(text, value, runtime::DotFormatSettings());
}

double THierarchicStorage::GetValueAsCheckedDouble(double defaultValue) const {
  const std::string text = GetValueAsString("");
  if (st::TrimBlanks(text).empty()) return defaultValue;
  double value = 0;
  if (!TryStorageStringToDouble(text, value)) throw EStorageError("\"" + text + "\" is no number");
  // The parse above only proves that the text is a number. The form's own getter still supplies
  // the result, with the parsed number as its fallback.
  return GetValueAsDouble(value);
}

void THierarchicStorage::ConvertFromTo(const std::string& sourceFile, const std::string& targetFile) {
  if (sourceFile == targetFile) throw EStorageError("Cannot convert files in-place: " + sourceFile);
  auto classOf = [](const std::string& file) {
    // The folder part is cut off first, so a dot in a folder name is not taken for an extension:
    // "data.v2/model" counts as having none. For "a.settings.xml" the last dot gives ".xml".
    const std::string name = std::filesystem::path(file).filename().string();
    const std::size_t dot = name.rfind('.');
    THierarchicStorageClass storageClass =
        dot == std::string::npos ? nullptr : THierarchicStorageRegistry::GetStorageByExtension(name.substr(dot));
    if (storageClass == nullptr) throw EStorageError("Unkown file format: " + file);
    return storageClass;
  };
  THierarchicStorageClass sourceClass = classOf(sourceFile);
  // Both forms are resolved before anything is loaded, so an unknown target extension fails
  // without reading the source.
  THierarchicStorageClass targetClass = classOf(targetFile);
  std::unique_ptr<THierarchicStorage> source = sourceClass->CreateRoot("");
  source->LoadFromFile(sourceFile, true);
  // The target root can be created only after loading, because the source root starts with an
  // empty name and its real one comes from the file.
  std::unique_ptr<THierarchicStorage> target = targetClass->CreateRoot(source->Name());
  target->CopyContentsFrom(*source);
  target->SaveToFile(targetFile, true);
}

// ---- Registry -----------------------------------------------------------------

void THierarchicStorageRegistry::RegisterStorage(THierarchicStorageClass storageClass) {
  // The whole list is checked before the new entry is added, so a refused registration leaves the
  // list unchanged.
  for (THierarchicStorageClass registered : Registry())
    if (std::string_view(registered->DefaultExtension) == storageClass->DefaultExtension)
      throw EStorageError("Cannot register two classes with the same extension " +
                          st::Quoted(storageClass->DefaultExtension) + ". The classes are: " + registered->ClassName +
                          " and " + storageClass->ClassName);
  Registry().push_back(storageClass);
}

void THierarchicStorageRegistry::UnregisterStorage(THierarchicStorageClass storageClass) {
  auto& registry = Registry();
  // Compares pointers, not extensions. A class that is not registered leaves the list as it was.
  registry.erase(std::remove(registry.begin(), registry.end(), storageClass), registry.end());
}

THierarchicStorageClass THierarchicStorageRegistry::GetStorageByExtension(std::string_view extension) {
  std::string text(st::TrimBlanks(extension));
  // Runs at most twice for a compound extension. ".settings.xml" finds no form, loses its first
  // dot, is cut at the last remaining dot to ".xml" and is looked up again. ".abc" has no second
  // dot and ends with nullptr. The first character is removed on each pass, so the text shrinks
  // and the loop ends.
  for (;;) {
    if (text.empty()) text = ".";
    if (text.front() != '.') text.insert(text.begin(), '.');
    for (THierarchicStorageClass registered : Registry())
      if (st::SameTextAscii(registered->DefaultExtension, text)) return registered;
    text.erase(0, 1);
    if (text.empty()) return nullptr;
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos) return nullptr;
    text = std::string(st::TrimBlanks(text.substr(dot)));
    if (text.empty() || text == ".") return nullptr;
  }
}

int THierarchicStorageRegistry::Count() { return static_cast<int>(Registry().size()); }

THierarchicStorageClass THierarchicStorageRegistry::GetStorageClass(int index) {
  if (index < 0 || index >= Count())
    throw EStorageError("Storage class index " + std::to_string(index) + " out of bounds (0.." +
                        std::to_string(Count() - 1) + ")");
  return Registry()[static_cast<std::size_t>(index)];
}

// Does not clear the vector first, so entries the caller already put there are kept.
void THierarchicStorageRegistry::GetAllStorageExtensions(std::vector<std::string>& extensions) {
  for (THierarchicStorageClass registered : Registry()) extensions.emplace_back(registered->DefaultExtension);
}

void THierarchicStorageRegistry::Clear() { Registry().clear(); }

// A second call without FinaliseHierarchicStorage in between raises an error, since the extensions
// are already registered.
void InitialiseHierarchicStorage() {
  gBlobCompressionDisabled = HiddenSettingEnabled("BLOB_COMPRESSION_DISABLED");
  THierarchicStorageRegistry::RegisterStorage(&THSNativeXML::StaticClass());
  THierarchicStorageRegistry::RegisterStorage(&THSJSON::StaticClass());
  THierarchicStorageRegistry::RegisterStorage(&THSVrkBinaryXML::StaticClass());
}

void FinaliseHierarchicStorage() { THierarchicStorageRegistry::Clear(); }

}  // namespace vrk::objectmodel
