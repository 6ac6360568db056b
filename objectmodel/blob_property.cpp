/*
 * Keeps a property value as a run of bytes and, for pictures, packs a class index and the
 * picture's own data into those bytes. SetBytes and LoadFromGraphic wrap their input in a
 * temporary stream and hand it to TIPBlob::SetValue, where the read-only test, the same-value test
 * and the undo step sit together. LoadFromStream, LoadValue and AssignContents write the bytes
 * directly instead. GetNewGraphic reverses LoadFromGraphic, so both must agree on the four index
 * bytes, and a stored index keeps its meaning only while the registered classes keep their order.
 */
#include "objectmodel/blob_property.h"

#include <algorithm>
#include <cstring>

#include "objectmodel/class_registry.h"

namespace vrk::objectmodel {

void TIPBlob::SetValue(const TBytesStream* stream) {
  CheckOwnerNotReadOnly();
  if (stream == FValue.get()) return;
  // Gives the reference below something lasting to bind to for a null stream, without copying the
  // bytes in the other case.
  static const std::vector<std::uint8_t> none;
  const std::vector<std::uint8_t>& bytes = stream != nullptr ? stream->Bytes : none;
  if (bytes == FValue->Bytes) return;
  // The lambda holds "bytes" by reference, and SetBytes passes a local stream, so it must not be
  // kept beyond this call.
  SetPropertyValueWithUndo(*this, "", [&] { FValue->Bytes = bytes; });
}

void TIPBlob::SetBytes(std::span<const std::uint8_t> bytes) {
  const TBytesStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  SetValue(&stream);
}

void TIPBlob::LoadFromStream(std::span<const std::uint8_t> bytes) { FValue->Bytes.assign(bytes.begin(), bytes.end()); }

void TIPBlob::SaveToStream(std::vector<std::uint8_t>& target) const {
  target.insert(target.end(), FValue->Bytes.begin(), FValue->Bytes.end());
}

void TIPBlob::AssignContents(const TVrkObject& source) {
  TVrkIntrinsicProperty::AssignContents(source);
  const auto* other = dynamic_cast<const TIPBlob*>(&source);
  if (other == nullptr || other->FValue->Bytes == FValue->Bytes) return;
  FValue->Bytes = other->FValue->Bytes;
  Changed();
}

// For example, {1,2} against {1,2,0} ties on the two common bytes and gives -1 by length, while
// {2} against {1,9} gives 1 on the first byte.
int TIPBlob::CompareValues(const TVarRec& left, const TVarRec& right) const {
  const auto streamOf = [](const TVarRec& value) -> const TBytesStream* {
    return value.VType == vtObject ? dynamic_cast<const TBytesStream*>(VarRecAsObject(value)) : nullptr;
  };
  const TBytesStream* a = streamOf(left);
  const TBytesStream* b = streamOf(right);
  // Two absent streams are equal; a single absent one sorts first.
  if (a == nullptr || b == nullptr) return (a == nullptr) == (b == nullptr) ? 0 : (a == nullptr ? -1 : 1);
  const std::size_t common = std::min(a->Bytes.size(), b->Bytes.size());
  if (common > 0) {
    const int c = std::memcmp(a->Bytes.data(), b->Bytes.data(), common);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  if (a->Bytes.size() == b->Bytes.size()) return 0;
  return a->Bytes.size() < b->Bytes.size() ? -1 : 1;
}

bool TIPBlob::SaveValue(TVarRec& value) const {
  // The tag refers to the live stream, not a copy, so it must not be used after the property is
  // gone.
  value = ObjectVarRec(FValue.get());
  return true;
}

bool TIPBlob::LoadValue(const TVarRec& value) {
  CheckOwnerNotReadOnly();
  if (value.VType != vtObject) return false;
  const auto* stream = dynamic_cast<const TBytesStream*>(VarRecAsObject(value));
  if (stream == nullptr) return false;
  // A value from SaveValue may bring back this very stream; then there is nothing to copy.
  if (stream != FValue.get()) FValue->Bytes = stream->Bytes;
  return true;
}

bool TIPBlob::HasSameValueAs(const TVrkIntrinsicProperty& other) const {
  const auto* o = dynamic_cast<const TIPBlob*>(&other);
  return o != nullptr && o->FValue->Bytes == FValue->Bytes;
}

std::unique_ptr<TGraphic> TIPImage::GetNewGraphic() const {
  const std::vector<std::uint8_t>& bytes = Bytes();
  if (bytes.empty()) return nullptr;
  const auto& classes = RegisteredGraphicClasses();
  std::int32_t index = -1;
  // Shorter data leaves the index at -1 and so ends in the exception below. Bytes 2, 1, 0, 0 give
  // 2 + 256 = 258.
  if (bytes.size() >= 4)
    index = static_cast<std::int32_t>(std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
                                      (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24));
  if (index < 0 || index >= static_cast<std::int32_t>(classes.size()))
    throw EIPImageException("Image data cannot be converted to a graphic. The binary data is invalid.");
  std::unique_ptr<TGraphic> graphic = classes[static_cast<std::size_t>(index)]->Create();
  // A non-negative index implies at least 4 bytes, which subspan(4) requires.
  graphic->LoadFromBytes(std::span<const std::uint8_t>(bytes).subspan(4));
  return graphic;
}

void TIPImage::LoadFromGraphic(const TGraphic* graphic) {
  TBytesStream stream;
  if (graphic != nullptr) {
    const std::int32_t index = IndexOfGraphicClass(graphic->GraphicClass());
    // An index of -1 becomes four bytes of 255, which GetNewGraphic reads back as -1 and rejects.
    const auto raw = static_cast<std::uint32_t>(index);
    stream.Bytes = {static_cast<std::uint8_t>(raw), static_cast<std::uint8_t>(raw >> 8),
                    static_cast<std::uint8_t>(raw >> 16), static_cast<std::uint8_t>(raw >> 24)};
    const std::vector<std::uint8_t> data = graphic->SaveToBytes();
    stream.Bytes.insert(stream.Bytes.end(), data.begin(), data.end());
  }
  SetValue(&stream);
}

void RegisterBlobPropertyKinds() { InitRegisteredGraphicClasses(); }

void UnregisterBlobPropertyKinds() { FreeRegisteredGraphicClasses(); }

}  // namespace vrk::objectmodel
