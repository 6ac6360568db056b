#pragma once
// Graphics held by the object model: a picture of a known class that can be
// written to bytes and rebuilt from them. Image properties store a picture as
// the index of its class among the registered graphic classes followed by the
// bytes the class writes (see blob_property.h).
//
// The registered classes, in this order: 0 Windows bitmap, 1 Windows
// metafile, 2 JPEG image, 3 PNG image. Bitmap, JPEG and PNG pictures decode
// to pixels through image_codec.h; a metafile is kept as its bytes (the core
// draws no vector pictures).
//
// A raster graphic remembers the bytes it was loaded from and writes them
// back unchanged until its pixels are replaced, so storing a JPEG picture
// again does not lose quality.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "objectmodel/errors.h"
#include "objectmodel/image_codec.h"

namespace vrk::objectmodel {

class TGraphic;

// The class reference of a graphic class.
struct TGraphicClassInfo {
  const char* ClassName;
  std::unique_ptr<TGraphic> (*Create)();
};
using TGraphicClass = const TGraphicClassInfo*;

class TGraphic {
 public:
  virtual ~TGraphic() = default;
  virtual TGraphicClass GraphicClass() const = 0;

  // Replaces the picture by the one in "bytes"; raises EImageCodecError
  // naming the format and the reason when they do not hold one. On failure
  // the graphic keeps its previous picture.
  virtual void LoadFromBytes(std::span<const std::uint8_t> bytes) = 0;
  // The picture as this class writes it (empty for an empty graphic).
  virtual std::vector<std::uint8_t> SaveToBytes() const = 0;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool IsEmpty() const = 0;
};

// Bitmap, JPEG and PNG pictures: pixels plus the bytes they came from.
class TRasterGraphic : public TGraphic {
 public:
  void LoadFromBytes(std::span<const std::uint8_t> bytes) override;
  std::vector<std::uint8_t> SaveToBytes() const override;
  int Width() const override { return FImage.Width; }
  int Height() const override { return FImage.Height; }
  bool IsEmpty() const override { return FImage.IsEmpty(); }

  const TRasterImage& Image() const { return FImage; }
  // Replaces the pixels; the next SaveToBytes encodes them anew.
  void SetImage(TRasterImage image);

 protected:
  virtual TRasterImage Decode(std::span<const std::uint8_t> bytes) const = 0;
  virtual std::vector<std::uint8_t> Encode(const TRasterImage& image) const = 0;

 private:
  TRasterImage FImage;
  std::vector<std::uint8_t> FSourceBytes;  // empty once the pixels were replaced
};

class TBitmapGraphic : public TRasterGraphic {
 public:
  static TGraphicClass StaticClass();
  TGraphicClass GraphicClass() const override { return StaticClass(); }

 protected:
  TRasterImage Decode(std::span<const std::uint8_t> bytes) const override { return DecodeBmp(bytes); }
  std::vector<std::uint8_t> Encode(const TRasterImage& image) const override { return EncodeBmp(image); }
};

class TJpegGraphic : public TRasterGraphic {
 public:
  static TGraphicClass StaticClass();
  TGraphicClass GraphicClass() const override { return StaticClass(); }

 protected:
  TRasterImage Decode(std::span<const std::uint8_t> bytes) const override { return DecodeJpeg(bytes); }
  std::vector<std::uint8_t> Encode(const TRasterImage& image) const override { return EncodeJpeg(image); }
};

class TPngGraphic : public TRasterGraphic {
 public:
  static TGraphicClass StaticClass();
  TGraphicClass GraphicClass() const override { return StaticClass(); }

 protected:
  TRasterImage Decode(std::span<const std::uint8_t> bytes) const override { return DecodePng(bytes); }
  std::vector<std::uint8_t> Encode(const TRasterImage& image) const override { return EncodePng(image); }
};

// A Windows metafile (enhanced or placeable/plain), kept as its bytes. The
// bytes must begin with an enhanced-metafile header (" EMF" signature) or a
// metafile header; the size is read from the header where it gives one.
class TMetafileGraphic : public TGraphic {
 public:
  static TGraphicClass StaticClass();
  TGraphicClass GraphicClass() const override { return StaticClass(); }
  void LoadFromBytes(std::span<const std::uint8_t> bytes) override;
  std::vector<std::uint8_t> SaveToBytes() const override { return FBytes; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  bool IsEmpty() const override { return FBytes.empty(); }

 private:
  std::vector<std::uint8_t> FBytes;
  int FWidth = 0;
  int FHeight = 0;
};

// The registered graphic classes, made by InitRegisteredGraphicClasses (unit
// start) and dropped by FreeRegisteredGraphicClasses (unit end).
const std::vector<TGraphicClass>& RegisteredGraphicClasses();
// Index of "graphicClass" among the registered classes, -1 when absent.
int IndexOfGraphicClass(TGraphicClass graphicClass);
void InitRegisteredGraphicClasses();
void FreeRegisteredGraphicClasses();

}  // namespace vrk::objectmodel
