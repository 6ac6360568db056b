/*
 * Converts between raster images with four bytes per pixel (red, green, blue, alpha) and PNG, JPEG
 * or BMP bytes held in memory. PNG goes through libpng's simplified API, JPEG through libjpeg, and
 * BMP is parsed and written by hand here. Decoders check the size found in the header before they
 * allocate pixels; encoders first pass the image through CheckEncodable and then index its buffer
 * without further bounds checks. Failures that these checks or the two libraries report end as
 * EImageCodecError; libjpeg's error jump is first turned into a false return and a message, which
 * the public JPEG functions throw. The functions share no mutable state, so calls do not depend on
 * each other.
 */
#include "objectmodel/image_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace vrk::objectmodel {

namespace {

// The sides come in as 64-bit values so that the product of two 32-bit sides cannot overflow
// before it is compared with the limit. The format name only starts the message.
void CheckImageSize(const char* format, std::int64_t width, std::int64_t height) {
  // The sign test has to come first: -1 x -1 gives 1 and would pass the pixel limit below.
  if (width <= 0 || height <= 0)
    throw EImageCodecError(std::string(format) + " data is invalid: image size " + std::to_string(width) + " x " +
                           std::to_string(height));
  if (width * height > kMaxImagePixels)
    throw EImageCodecError(std::string(format) + " data is invalid: image size " + std::to_string(width) + " x " +
                           std::to_string(height) + " exceeds the limit of " + std::to_string(kMaxImagePixels) +
                           " pixels");
}

// Looks at the fourth byte of each pixel, at offsets 3, 7, 11 and so on, and stops at the first
// that is not 255. The PNG and BMP encoders use the answer to leave out the alpha channel.
bool IsOpaque(const TRasterImage& image) {
  for (std::size_t i = 3; i < image.Rgba.size(); i += 4)
    if (image.Rgba[i] != 255) return false;
  return true;
}

// The encoders walk the buffer by width and height, so the buffer must hold exactly four bytes per
// pixel: a 2 x 2 image needs 16. The size check runs first, so the product is taken from positive
// sides within the limit.
void CheckEncodable(const char* format, const TRasterImage& image) {
  CheckImageSize(format, image.Width, image.Height);
  if (image.Rgba.size() != static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4)
    throw EImageCodecError(std::string("Cannot write ") + format + ": the image holds " +
                           std::to_string(image.Rgba.size()) + " bytes of pixels, " +
                           std::to_string(std::size_t(image.Width) * std::size_t(image.Height) * 4) + " expected");
}

// ---- JPEG ------------------------------------------------------------------
// libjpeg reports errors through a callback that must not return. The
// callback jumps back to the setjmp of the routine below; those routines hold
// no objects with destructors between setjmp and the calls into libjpeg, so
// the jump skips nothing that needs cleaning up.

struct TJpegErrorManager {
  // Must stay the first member. libjpeg only knows the address of Pub, and JpegErrorExit casts
  // that address back to the whole struct.
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  char message[JMSG_LENGTH_MAX];
};

// Formats the text while the libjpeg object still holds the error's parameters, then jumps. The
// setjmp branch picks the text up from the manager, which lives in the frame of the routine that
// armed the jump.
void JpegErrorExit(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<TJpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, manager->message);
  std::longjmp(manager->Jump, 1);
}

// Replaces libjpeg's own handler, which would print to stderr. Warnings are dropped too, so damage
// that libjpeg can work around does not make a decode fail.
void JpegSilence(j_common_ptr, int) {}

// Returns false with "error" filled on failure. "pixels" receives RGB or grey
// rows; width, height and components describe them.
bool DecodeJpegRaw(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& pixels, int& width,
                   int& height, int& components, char* error) {
  jpeg_decompress_struct cinfo;
  TJpegErrorManager manager;
  // Zeroed so that the error branch may destroy the object even when jpeg_create_decompress itself
  // raised the error; libjpeg skips the release when its memory manager pointer is null.
  std::memset(&cinfo, 0, sizeof cinfo);
  // jpeg_std_error fills the whole callback table, so the two replacements must be set after it.
  cinfo.err = jpeg_std_error(&manager.Pub);
  manager.Pub.error_exit = JpegErrorExit;
  manager.Pub.emit_message = JpegSilence;
  manager.message[0] = '\0';
  // Must be armed before the first libjpeg call that can fail. An error in a later call resumes
  // here with a nonzero value; "error" must have room for JMSG_LENGTH_MAX bytes.
  if (setjmp(manager.Jump)) {
    std::memcpy(error, manager.message, JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  // Grey files keep one component per pixel and other files are asked for as RGB, so the caller
  // sees 1 or 3 components. Where libjpeg has no conversion to RGB, as for CMYK, it raises an
  // error that ends in the branch above.
  if (cinfo.num_components != 1) cinfo.out_color_space = JCS_RGB;
  // Tested between reading the header and starting decompression, before the pixel buffer is sized
  // from these numbers. This exit does not pass through the jump, so it fills the message and
  // destroys the object itself.
  if (static_cast<std::int64_t>(cinfo.image_width) * cinfo.image_height > kMaxImagePixels || cinfo.image_width == 0 ||
      cinfo.image_height == 0) {
    std::snprintf(error, JMSG_LENGTH_MAX, "image size %u x %u is outside the limits", cinfo.image_width,
                  cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  // The output fields are valid only after jpeg_start_decompress. Rows are stored without padding:
  // 10 pixels of RGB take 30 bytes.
  width = static_cast<int>(cinfo.output_width);
  height = static_cast<int>(cinfo.output_height);
  components = cinfo.output_components;
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                static_cast<std::size_t>(components));
  // jpeg_read_scanlines advances output_scanline, which both ends the loop and gives the place of
  // the next row.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row =
        pixels.data() + static_cast<std::size_t>(cinfo.output_scanline) * std::size_t(width) * std::size_t(components);
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Expects tightly packed RGB rows, width * 3 bytes each. It follows the same pattern as
// DecodeJpegRaw: install the callbacks, arm the jump, then call libjpeg.
bool EncodeJpegRaw(const std::uint8_t* rgb, int width, int height, int quality, unsigned char** output,
                   unsigned long* outputSize, char* error) {
  jpeg_compress_struct cinfo;
  TJpegErrorManager manager;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&manager.Pub);
  manager.Pub.error_exit = JpegErrorExit;
  manager.Pub.emit_message = JpegSilence;
  manager.message[0] = '\0';
  if (setjmp(manager.Jump)) {
    std::memcpy(error, manager.message, JMSG_LENGTH_MAX);
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  // libjpeg keeps both pointers and stores the final buffer address and length through them in
  // jpeg_finish_compress, so the caller may read them only after a true return.
  jpeg_mem_dest(&cinfo, output, outputSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Derives its settings from in_color_space, so the input description must be set before it. The
  // quality call comes after it because the defaults would overwrite the quantisation tables.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // next_scanline is advanced by jpeg_write_scanlines. The const_cast is there because libjpeg's
  // row type is not const; it only reads the rows.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(rgb) + std::size_t(cinfo.next_scanline) * std::size_t(width) * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// ---- BMP -------------------------------------------------------------------

std::uint32_t ReadU32(const std::uint8_t* p) {
  // Little-endian, whatever the host's byte order: 28 00 00 00 in hex gives 40. Each byte is
  // widened before the shift, since a value of 0x80 or more shifted by 24 would not fit a signed
  // int.
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

[[noreturn]] void BmpError(const std::string& reason) { throw EImageCodecError("Bitmap data is invalid: " + reason); }

// A channel described by a bit mask: shift and width, scaled to 8 bits.
struct TMaskChannel {
  // For the mask 0x03E0 the constructor finds Shift 5 and Bits 5: it skips the zero bits at the
  // low end, then counts the ones that follow.
  std::uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;
  explicit TMaskChannel(std::uint32_t m) : Mask(m) {
    // A zero mask means the channel is absent. Without this return the search for the lowest set
    // bit would run past bit 31.
    if (m == 0) return;
    while (((m >> Shift) & 1u) == 0) ++Shift;
    while (Shift + Bits < 32 && ((m >> (Shift + Bits)) & 1u) != 0) ++Bits;
  }
  // Scales the field to 0..255 with rounding; "absent" is the result for a channel without a mask.
  // With 5 bits max is 31, so raw 16 gives (16 * 255 + 15) / 31 = 132 and raw 31 gives 255. An
  // 8-bit field comes out unchanged.
  std::uint8_t Extract(std::uint32_t value, std::uint8_t absent) const {
    if (Mask == 0) return absent;
    const std::uint32_t raw = (value & Mask) >> Shift;
    const std::uint32_t max = Bits >= 32 ? 0xFFFFFFFFu : ((1u << Bits) - 1u);
    return static_cast<std::uint8_t>((raw * 255u + max / 2) / max);
  }
};

}  // namespace

// The colour has red in the top byte and alpha in the lowest, so 0xFF0000FF is opaque red. A zero
// side gives an image without pixels.
TRasterImage TRasterImage::Filled(int width, int height, std::uint32_t rgba) {
  TRasterImage image;
  image.Width = width;
  image.Height = height;
  image.Rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  for (std::size_t i = 0; i < image.Rgba.size(); i += 4) {
    image.Rgba[i] = static_cast<std::uint8_t>(rgba >> 24);
    image.Rgba[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
    image.Rgba[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
    image.Rgba[i + 3] = static_cast<std::uint8_t>(rgba);
  }
  return image;
}

// Compares only the leading signature bytes, each after a length test, so empty or very short
// input yields ifUnknown. A match does not mean that the rest will decode.
TImageFormat DetectImageFormat(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return TImageFormat::ifPng;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return TImageFormat::ifJpeg;
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return TImageFormat::ifBmp;
  return TImageFormat::ifUnknown;
}

// ---- PNG -------------------------------------------------------------------

TRasterImage DecodePng(std::span<const std::uint8_t> bytes) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  // libpng rejects the struct unless the version is set, and expects the other fields to start at
  // zero.
  png.version = PNG_IMAGE_VERSION;
  if (bytes.empty()) throw EImageCodecError("PNG data is damaged: no bytes");
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    const std::string message = png.message;
    png_image_free(&png);
    throw EImageCodecError("PNG data is damaged: " + message);
  }
  // The open libpng reader must be released before the size error leaves the function, hence the
  // catch and rethrow.
  try {
    CheckImageSize("PNG", png.width, png.height);
  } catch (...) {
    png_image_free(&png);
    throw;
  }
  // Asks libpng to convert grey, palette and 16-bit files to 8-bit RGBA, with alpha 255 where the
  // file has none. It must be set before PNG_IMAGE_SIZE, which computes the buffer size from it: a
  // 2 x 2 image needs 16 bytes.
  png.format = PNG_FORMAT_RGBA;
  TRasterImage image;
  image.Width = static_cast<int>(png.width);
  image.Height = static_cast<int>(png.height);
  image.Rgba.resize(PNG_IMAGE_SIZE(png));
  // Row stride 0 means tightly packed rows from the top down, the layout of Rgba. No background
  // colour is needed because the output keeps its alpha.
  if (!png_image_finish_read(&png, nullptr, image.Rgba.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw EImageCodecError("PNG data is damaged: " + message);
  }
  png_image_free(&png);
  return image;
}

// An image whose alpha is 255 throughout is written as RGB from a packed copy; otherwise libpng
// reads the image's own buffer. The copy must outlive both write calls, since source points into
// it.
std::vector<std::uint8_t> EncodePng(const TRasterImage& image) {
  CheckEncodable("PNG", image);
  const bool opaque = IsOpaque(image);
  std::vector<std::uint8_t> rgb;
  const void* source = image.Rgba.data();
  if (opaque) {
    rgb.reserve(image.Rgba.size() / 4 * 3);
    for (std::size_t i = 0; i < image.Rgba.size(); i += 4) rgb.insert(rgb.end(), &image.Rgba[i], &image.Rgba[i] + 3);
    source = rgb.data();
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.Width);
  png.height = static_cast<png_uint_32>(image.Height);
  png.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer this call only reports the size needed. The second call writes, taking size
  // as the capacity and returning the bytes used in it.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, source, 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw EImageCodecError("Cannot write PNG: " + message);
  }
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, source, 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw EImageCodecError("Cannot write PNG: " + message);
  }
  png_image_free(&png);
  // Cuts the buffer to the length that the writing call reported.
  out.resize(size);
  return out;
}

// ---- JPEG ------------------------------------------------------------------

TRasterImage DecodeJpeg(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) throw EImageCodecError("JPEG data is damaged: no bytes");
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0, components = 0;
  char error[JMSG_LENGTH_MAX] = {};
  if (!DecodeJpegRaw(bytes.data(), bytes.size(), pixels, width, height, components, error))
    throw EImageCodecError(std::string("JPEG data is damaged: ") + error);
  TRasterImage image;
  image.Width = width;
  image.Height = height;
  image.Rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  const std::size_t count = std::size_t(width) * std::size_t(height);
  for (std::size_t i = 0; i < count; ++i) {
    // One grey sample is copied to all three colours; otherwise three samples are taken per pixel.
    // Pixel 2 of an RGB image therefore starts at pixels[6].
    if (components == 1) {
      image.Rgba[4 * i] = image.Rgba[4 * i + 1] = image.Rgba[4 * i + 2] = pixels[i];
    } else {
      image.Rgba[4 * i] = pixels[3 * i];
      image.Rgba[4 * i + 1] = pixels[3 * i + 1];
      image.Rgba[4 * i + 2] = pixels[3 * i + 2];
    }
    image.Rgba[4 * i + 3] = 255;
  }
  return image;
}

// JPEG has no alpha channel, so alpha is dropped without blending: a half-transparent pixel is
// stored with its full RGB values.
std::vector<std::uint8_t> EncodeJpeg(const TRasterImage& image, int quality) {
  CheckEncodable("JPEG", image);
  // 65500 is the largest side libjpeg accepts. Testing it here gives a message with the actual
  // size.
  if (image.Width > 65500 || image.Height > 65500)
    throw EImageCodecError("Cannot write JPEG: image size " + std::to_string(image.Width) + " x " +
                           std::to_string(image.Height) + " exceeds 65500 pixels per side");
  if (quality < 1 || quality > 100)
    throw EImageCodecError("Cannot write JPEG: quality " + std::to_string(quality) + " is outside 1 to 100");
  std::vector<std::uint8_t> rgb;
  rgb.reserve(image.Rgba.size() / 4 * 3);
  for (std::size_t i = 0; i < image.Rgba.size(); i += 4) rgb.insert(rgb.end(), &image.Rgba[i], &image.Rgba[i] + 3);
  // A null buffer with size 0 makes jpeg_mem_dest allocate memory itself with malloc. The bytes
  // are then copied into the vector that is returned.
  unsigned char* output = nullptr;
  unsigned long outputSize = 0;
  char error[JMSG_LENGTH_MAX] = {};
  const bool ok = EncodeJpegRaw(rgb.data(), image.Width, image.Height, quality, &output, &outputSize, error);
  std::vector<std::uint8_t> out;
  if (ok) out.assign(output, output + outputSize);
  std::free(output);
  if (!ok) throw EImageCodecError(std::string("Cannot write JPEG: ") + error);
  return out;
}

// ---- BMP -------------------------------------------------------------------

TRasterImage DecodeBmp(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* d = bytes.data();
  const std::size_t size = bytes.size();
  // 14 bytes of file header and 40 of info header cover the fixed reads below, the last of which
  // takes bytes 46 to 49.
  if (size < 14 + 40) BmpError(std::to_string(size) + " bytes are too few for the file and info headers");
  if (d[0] != 'B' || d[1] != 'M') BmpError("the signature \"BM\" is missing");
  const std::uint32_t dataOffset = ReadU32(d + 10);
  const std::uint32_t headerSize = ReadU32(d + 14);
  // The shorter core header of 12 bytes, with its different field layout, is refused here. The sum
  // is taken in 64 bits because a header size of 0xFFFFFFFF plus 14 would wrap to 13 and pass.
  if (headerSize < 40 || 14 + std::uint64_t(headerSize) > size)
    BmpError("info header size " + std::to_string(headerSize) + " is not supported or exceeds the data");
  const std::int32_t width = static_cast<std::int32_t>(ReadU32(d + 18));
  const std::int32_t rawHeight = static_cast<std::int32_t>(ReadU32(d + 22));
  const std::uint16_t bitCount = ReadU16(d + 28);
  const std::uint32_t compression = ReadU32(d + 30);
  std::uint32_t colorsUsed = ReadU32(d + 46);
  // The one negative height whose positive counterpart does not fit a 32-bit int.
  if (rawHeight == INT32_MIN) BmpError("height is out of range");
  // A negative height means that the rows are stored from the top down; a positive one means that
  // the bottom row comes first.
  const bool topDown = rawHeight < 0;
  const std::int64_t height = topDown ? -std::int64_t(rawHeight) : rawHeight;
  CheckImageSize("Bitmap", width, height);

  constexpr std::uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
  if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields)
    BmpError("compression " + std::to_string(compression) + " is not supported");
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    BmpError(std::to_string(bitCount) + " bits per pixel are not supported");
  // Palette and 24-bit images have a fixed layout, so bit fields with them are refused. This also
  // keeps the mask reads below to 16 and 32 bits.
  if (compression != kRgb && bitCount != 16 && bitCount != 32)
    BmpError("bit fields need 16 or 32 bits per pixel, found " + std::to_string(bitCount));

  // Masks: in the info header from V2 on, else right after the 40-byte header.
  std::uint32_t masks[4] = {0, 0, 0, 0};
  std::size_t paletteStart = 14 + std::size_t(headerSize);
  if (compression != kRgb) {
    const int maskCount = compression == kAlphaBitFields ? 4 : 3;
    if (headerSize >= 52) {
      // The second condition keeps the reads inside the header. A 52-byte header has room for
      // three masks, as the fourth would end at byte 56; from 56 bytes on, the alpha mask is read
      // even when the compression names only three.
      for (int i = 0; i < maskCount && 40 + 4 * i + 4 <= int(headerSize); ++i) masks[i] = ReadU32(d + 14 + 40 + 4 * i);
      if (headerSize >= 56) masks[3] = ReadU32(d + 14 + 52);
    } else {
      if (paletteStart + 4 * std::size_t(maskCount) > size) BmpError("the bit masks are truncated");
      for (int i = 0; i < maskCount; ++i) masks[i] = ReadU32(d + paletteStart + 4 * std::size_t(i));
      paletteStart += 4 * std::size_t(maskCount);
    }
  } else if (bitCount == 16) {
    // Without bit fields, 16-bit pixels are 5-5-5 with the top bit ignored. The alpha mask stays
    // zero, so these pixels decode as opaque.
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (bitCount == 24 || bitCount == 32) {
    // Matches the stored order blue, green, red once the bytes are assembled with the first one
    // lowest.
    masks[0] = 0x00FF0000;
    masks[1] = 0x0000FF00;
    masks[2] = 0x000000FF;
    // Plain 32-bit bitmaps carry alpha in the fourth byte only by convention;
    // it is honoured when the header is V4 or later and names it.
    if (bitCount == 32 && headerSize >= 56) masks[3] = ReadU32(d + 14 + 52);
  }

  std::vector<std::uint8_t> palette;  // RGBA entries
  if (bitCount <= 8) {
    const std::uint32_t maxColors = 1u << bitCount;
    // Zero means a full table, 16 entries for 4 bits per pixel. A larger count than the pixels can
    // address is cut to that maximum.
    if (colorsUsed == 0 || colorsUsed > maxColors) colorsUsed = maxColors;
    if (paletteStart + 4 * std::size_t(colorsUsed) > size) BmpError("the colour table is truncated");
    palette.resize(std::size_t(colorsUsed) * 4);
    for (std::uint32_t i = 0; i < colorsUsed; ++i) {
      const std::uint8_t* e = d + paletteStart + 4 * std::size_t(i);
      // Table entries are stored as blue, green, red and a reserved byte; they are turned into
      // RGBA with the reserved byte ignored.
      palette[4 * i] = e[2];
      palette[4 * i + 1] = e[1];
      palette[4 * i + 2] = e[0];
      palette[4 * i + 3] = 255;
    }
  }

  // Rows are padded to a multiple of 4 bytes. Three pixels of 24 bits need 72 bits: (72 + 31) / 32
  // = 3 words, or 12 bytes.
  const std::uint64_t rowBytes = ((std::uint64_t(width) * bitCount + 31) / 32) * 4;
  // The offset is tested first so that the subtraction cannot wrap. Once this passes, the rows
  // read in the loop below lie inside the data.
  if (dataOffset > size || rowBytes * std::uint64_t(height) > size - dataOffset)
    BmpError("pixel data is truncated: " + std::to_string(rowBytes * std::uint64_t(height)) + " bytes needed at " +
             std::to_string(dataOffset) + ", " + std::to_string(size) + " bytes in all");

  const TMaskChannel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
  TRasterImage image;
  image.Width = width;
  image.Height = static_cast<int>(height);
  image.Rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  for (std::int64_t y = 0; y < height; ++y) {
    // The output is filled from the top down in either case. In a bottom-up image of height 3, y =
    // 0 reads stored row 2.
    const std::uint8_t* row = d + dataOffset + rowBytes * std::uint64_t(topDown ? y : height - 1 - y);
    std::uint8_t* out = image.Rgba.data() + std::size_t(y) * std::size_t(width) * 4;
    for (std::int32_t x = 0; x < width; ++x, out += 4) {
      if (bitCount <= 8) {
        // Pixels are packed from the high bits down. With 4 bits and x = 3, bitPos is 12, so byte
        // 1 is shifted by 8 - 4 - 4 = 0 and its low half is the index.
        const std::size_t bitPos = std::size_t(x) * bitCount;
        const std::uint8_t byte = row[bitPos / 8];
        const unsigned index = (byte >> (8 - bitCount - bitPos % 8)) & ((1u << bitCount) - 1u);
        // A table may be shorter than the bit depth allows, so an index can point past its end;
        // this must be caught before the copy.
        if (index >= colorsUsed)
          BmpError("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") uses colour " + std::to_string(index) +
                   " of a table with " + std::to_string(colorsUsed) + " entries");
        std::memcpy(out, &palette[4 * index], 4);
      } else {
        std::uint32_t value = 0;
        if (bitCount == 16)
          value = ReadU16(row + 2 * std::size_t(x));
        else if (bitCount == 24)
          value = row[3 * x] | (row[3 * x + 1] << 8) | (std::uint32_t(row[3 * x + 2]) << 16);
        else
          value = ReadU32(row + 4 * std::size_t(x));
        out[0] = red.Extract(value, 0);
        out[1] = green.Extract(value, 0);
        out[2] = blue.Extract(value, 0);
        // Without an alpha mask the pixel becomes opaque, whereas a missing colour channel reads
        // as 0.
        out[3] = alpha.Extract(value, 255);
      }
    }
  }
  return image;
}

// Opaque images are written as 24-bit pixels with a 40-byte header, others as 32-bit pixels with
// bit masks. DecodeBmp reads both forms, and the alpha mask lands where it looks for it, 52 bytes
// into the info header.
std::vector<std::uint8_t> EncodeBmp(const TRasterImage& image) {
  CheckEncodable("Bitmap", image);
  const bool opaque = IsOpaque(image);
  const std::uint16_t bitCount = opaque ? 24 : 32;
  const std::uint64_t rowBytes = ((std::uint64_t(image.Width) * bitCount + 31) / 32) * 4;
  const std::uint64_t imageBytes = rowBytes * std::uint64_t(image.Height);
  const std::uint32_t headerBytes = opaque ? 40 : 108;  // a V4 header names the alpha mask
  // The file size and offsets are 32-bit fields, so the total is checked in 64 bits before the
  // casts below.
  if (imageBytes + 14 + headerBytes > 0xFFFFFFFFull)
    throw EImageCodecError("Cannot write Bitmap: " + std::to_string(imageBytes) + " bytes of pixels are too many");
  std::vector<std::uint8_t> out;
  out.reserve(14 + headerBytes + imageBytes);
  out.push_back('B');
  out.push_back('M');
  // Fields are appended in file order, so their order and widths are the layout. A 1 x 1 opaque
  // image gives 14 + 40 + 4 = 58 bytes.
  PutU32(out, static_cast<std::uint32_t>(14 + headerBytes + imageBytes));
  PutU32(out, 0);
  PutU32(out, 14 + headerBytes);
  PutU32(out, headerBytes);
  PutU32(out, static_cast<std::uint32_t>(image.Width));
  // Written as a positive number, which marks the rows as bottom-up; the pixel loop below must
  // keep to that order.
  PutU32(out, static_cast<std::uint32_t>(image.Height));
  PutU16(out, 1);
  PutU16(out, bitCount);
  PutU32(out, opaque ? 0 : 3);  // BI_RGB or BI_BITFIELDS
  PutU32(out, static_cast<std::uint32_t>(imageBytes));
  PutU32(out, 2835);  // 72 dpi
  PutU32(out, 2835);
  PutU32(out, 0);
  PutU32(out, 0);
  if (!opaque) {
    // The masks describe pixels written as blue, green, red, alpha and read as a little-endian
    // number. With the colour space and the 48 zero bytes they add 16 + 4 + 48 = 68 bytes, which
    // brings the header from 40 to the declared 108.
    PutU32(out, 0x00FF0000);
    PutU32(out, 0x0000FF00);
    PutU32(out, 0x000000FF);
    PutU32(out, 0xFF000000);
    PutU32(out, 0x73524742);            // "sRGB"
    out.insert(out.end(), 36 + 12, 0);  // end points and gamma
  }
  for (int y = image.Height - 1; y >= 0; --y) {
    const std::uint8_t* in = image.Rgba.data() + std::size_t(y) * std::size_t(image.Width) * 4;
    // Marks where the row begins so that zeros can fill it up to rowBytes. A 24-bit row of 3
    // pixels has 9 bytes and gets 3 more; 32-bit rows need none.
    const std::size_t start = out.size();
    for (int x = 0; x < image.Width; ++x, in += 4) {
      out.push_back(in[2]);
      out.push_back(in[1]);
      out.push_back(in[0]);
      if (!opaque) out.push_back(in[3]);
    }
    while (out.size() - start < rowBytes) out.push_back(0);
  }
  return out;
}

}  // namespace vrk::objectmodel
