#pragma once
// Decoding and encoding of raster images held as bytes: PNG (libpng), JPEG
// (libjpeg) and Windows bitmap files (by hand). The object model stores
// pictures as bytes (image properties); this is the one place that turns
// those bytes into pixels and back, without any GUI toolkit.
//
// Pixels are 8-bit RGBA, rows from top to bottom, no padding. Every decoder
// checks its input and throws EImageCodecError naming the format and the
// reason ("PNG data is damaged: ...", "Bitmap data is truncated: ...");
// nothing is read outside the given bytes. Images are limited to
// kMaxImagePixels pixels so that a damaged header cannot ask for gigabytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "objectmodel/errors.h"

namespace vrk::objectmodel {

class EImageCodecError : public EVrkException {
 public:
  using EVrkException::EVrkException;
};

inline constexpr std::int64_t kMaxImagePixels = std::int64_t(1) << 28;

struct TRasterImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgba;  // Width * Height * 4 bytes

  bool IsEmpty() const { return Width == 0 || Height == 0; }
  // Makes an image of the size with every pixel "rgba" (0xRRGGBBAA).
  static TRasterImage Filled(int width, int height, std::uint32_t rgba);
  bool operator==(const TRasterImage&) const = default;
};

enum class TImageFormat { ifUnknown, ifBmp, ifJpeg, ifPng };

// Recognises the format from the leading bytes (signature), ifUnknown when
// none fits.
TImageFormat DetectImageFormat(std::span<const std::uint8_t> bytes);

TRasterImage DecodePng(std::span<const std::uint8_t> bytes);
// Writes an 8-bit RGBA PNG (RGB when every pixel is opaque).
std::vector<std::uint8_t> EncodePng(const TRasterImage& image);

// Grey-scale and colour JPEG (baseline and progressive); alpha comes out 255.
TRasterImage DecodeJpeg(std::span<const std::uint8_t> bytes);
// Writes a colour JPEG with the quality 1 to 100; alpha is dropped.
std::vector<std::uint8_t> EncodeJpeg(const TRasterImage& image, int quality = 90);

// Bitmap files ("BM" file header) with an info header of 40 bytes or more:
// 1, 4 and 8 bits with palette, 16 bits (5-5-5 or bit fields), 24 and 32 bits
// (bit fields allowed), bottom-up or top-down. Run-length compressed bitmaps
// are refused.
TRasterImage DecodeBmp(std::span<const std::uint8_t> bytes);
// Writes a bottom-up bitmap file: 24 bits when every pixel is opaque, else
// 32 bits with alpha in the fourth byte.
std::vector<std::uint8_t> EncodeBmp(const TRasterImage& image);

}  // namespace vrk::objectmodel
