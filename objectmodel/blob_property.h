#pragma once
// Binary and image properties.
//
// A blob property holds bytes of any content in an in-memory byte stream
// that it owns (made empty with the property). An image property is a blob
// whose bytes are a picture: a signed 32-bit little-endian index of the
// picture's class among the registered graphic classes (graphic.h), followed
// by the bytes that class writes. An empty value means no image.
//
// The setter follows the value contract of property_kinds.h with an empty
// value text in the undo description; it does not mark the property
// initialised. LoadFromStream and LoadValue replace the bytes without undo
// entry or notification (they serve reading stored data).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "objectmodel/graphic.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/root_object.h"

namespace vrk::objectmodel {

// The in-memory byte stream of blob values; exchanged in object tags.
class TBytesStream : public TRootObject {
 public:
  TBytesStream() = default;
  explicit TBytesStream(std::vector<std::uint8_t> bytes) : Bytes(std::move(bytes)) {}
  std::vector<std::uint8_t> Bytes;
};

// Raised when image bytes do not name a registered graphic class.
class EIPImageException : public EVrkException {
 public:
  using EVrkException::EVrkException;
};

class TIPBlob : public TVrkIntrinsicProperty {
  VRK_CLASS(TIPBlob, .typeName = "BLOB")
 public:
  TIPBlob(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration)
      : TVrkIntrinsicProperty(owner, declaration), FValue(std::make_unique<TBytesStream>()) {}

  // The property's own stream; it stays owned by the property.
  const TBytesStream& Value() const { return *FValue; }
  const std::vector<std::uint8_t>& Bytes() const { return FValue->Bytes; }
  // Replaces the bytes by all bytes of "stream" (nil: none). Nothing happens
  // for the property's own stream or for the same bytes.
  void SetValue(const TBytesStream* stream);
  void SetBytes(std::span<const std::uint8_t> bytes);

  // Replaces the bytes without read-only test, undo entry or notification.
  void LoadFromStream(std::span<const std::uint8_t> bytes);
  // Appends all bytes to "target".
  void SaveToStream(std::vector<std::uint8_t>& target) const;

  bool IsEmpty() const override { return FValue->Bytes.empty(); }
  void AssignContents(const TVrkObject& source) override;
  // Both tagged values must hold byte streams to take part: bytes first,
  // then length; a present stream differs from an absent one.
  int CompareValues(const TVarRec& left, const TVarRec& right) const override;
  // An object tag holding the property's own stream.
  bool SaveValue(TVarRec& value) const override;
  // An object tag holding a byte stream: its bytes are copied (no undo
  // entry, no notification); other tags give false.
  bool LoadValue(const TVarRec& value) override;
  bool HasSameValueAs(const TVrkIntrinsicProperty& other) const override;

 private:
  std::unique_ptr<TBytesStream> FValue;
};

class TIPImage : public TIPBlob {
  VRK_CLASS(TIPImage, .typeName = "Image")
 public:
  using TIPBlob::TIPBlob;

  // Nil for an empty value. Otherwise a new graphic of the stored class
  // loaded from the bytes after the index (the caller owns it). Raises
  // EIPImageException "Image data cannot be converted to a graphic. The
  // binary data is invalid." for an index outside the registered classes
  // (or fewer than 4 bytes), and the graphic's own error for damaged data.
  std::unique_ptr<TGraphic> GetNewGraphic() const;
  // The value made from "graphic" (nil: empty), set through SetValue. A
  // graphic of an unregistered class is stored with the index -1.
  void LoadFromGraphic(const TGraphic* graphic);
};

// Unit steps: the graphic classes of image properties.
void RegisterBlobPropertyKinds();
void UnregisterBlobPropertyKinds();

}  // namespace vrk::objectmodel
