/*
 * Checks the PNG, BMP and JPEG codecs against a small known picture. For PNG and BMP, Python
 * programs using only its standard library write files for the decoders and inspect files from the
 * encoders, so an error made alike in both directions of the codec still shows. The fixture
 * supplies the temporary folder, the file helpers and the call into Python. JPEG is lossy and is
 * checked by a round trip with a tolerance. The last test damages encoded data in chosen places
 * and compares the start of the error message.
 */
#include "objectmodel/image_codec.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_support/requirements.h"

namespace vrk::objectmodel {
namespace {

using TBytes = std::vector<std::uint8_t>;

// A 5 x 3 pattern whose every pixel differs, with some translucency.
TRasterImage Pattern(bool withAlpha) {
  TRasterImage image;
  image.Width = 5;
  image.Height = 3;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      // No channel wraps in the cast: red ends at 40 * 4 + 7 = 167, green at 80 * 2 + 3 = 163,
      // blue goes down to 255 - 120 - 40 = 95 and alpha to 255 - 17 * 14 = 17. Changing the size
      // of the pattern means checking these limits again, here and in the Python copy.
      image.Rgba.push_back(static_cast<std::uint8_t>(40 * x + 7));
      image.Rgba.push_back(static_cast<std::uint8_t>(80 * y + 3));
      image.Rgba.push_back(static_cast<std::uint8_t>(255 - 30 * x - 20 * y));
      image.Rgba.push_back(withAlpha ? static_cast<std::uint8_t>(255 - 17 * (x + 5 * y)) : 255);
    }
  return image;
}

// Writes lower-case digits, high half first, because the result is compared with the output of
// Python's bytes.hex().
std::string Hex(const TBytes& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (auto b : bytes) {
    text.push_back(digits[b >> 4]);
    text.push_back(digits[b & 15]);
  }
  return text;
}

// Gives each test a folder of its own process, created in SetUp and removed with its contents in
// TearDown. Tests that need no Python use other suite names and so do not depend on it.
class ImageCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The probe imports the very modules the programs below need, so a Python without zlib counts
    // as missing too.
    if (std::system("python3 -c 'import zlib, struct' >/dev/null 2>&1") != 0) VRK_SKIP_UNLESS_CI() << "python3 missing";
    // The process number keeps test programs that run at the same time out of each other's files.
    FFolder = std::filesystem::temp_directory_path() / ("vrk_codec_" + std::to_string(::getpid()));
    std::filesystem::create_directories(FFolder);
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }

  // Runs a Python program with the given file paths as arguments and returns
  // its standard output.
  std::string Python(const std::string& program, const std::vector<std::string>& arguments = {}) {
    const auto script = FFolder / "script.py";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Python opens the script. Each call overwrites the script of the call before.
    std::ofstream(script) << program;
    std::string command = "python3 " + script.string();
    // The quotes make the shell pass each path on as one argument; a path must therefore not
    // contain a single quote itself.
    for (const auto& a : arguments) command += " '" + a + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // A failed assert in a Python program ends it with a non-zero status, which becomes a test
    // failure here. This is how the checks inside the programs reach the test, even where the
    // caller ignores the returned text.
    EXPECT_EQ(::pclose(pipe), 0) << output;
    return output;
  }
  TBytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The buffer iterators take the raw bytes without skipping white space; the empty braces stand
    // for the end of the stream.
    return TBytes(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const std::filesystem::path& path, const TBytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  std::filesystem::path FFolder;
};

// The pattern as Python computes it, so both sides agree independently.
constexpr const char* kPythonPattern = R"(
import sys, struct, zlib
def pattern(alpha):
    px = []
    for y in range(3):
        for x in range(5):
            px.append((40*x+7, 80*y+3, 255-30*x-20*y, (255-17*(x+5*y)) if alpha else 255))
    return px
)";

// Goes one way only, from Python to DecodePng. With three rows, y % 3 gives the filter types 0, 1
// and 2, and each filtered row refers to the unfiltered row before it, as the format demands.
TEST_F(ImageCodecTest, PngWrittenByPythonDecodesToThePattern) {
  // Python writes the pattern once as RGBA and once as RGB (colour types 6
  // and 2), each row with another filter type to exercise the unfiltering.
  const std::string program = std::string(kPythonPattern) + R"(
def chunk(t, data):
    return struct.pack('>I', len(data)) + t + data + struct.pack('>I', zlib.crc32(t + data) & 0xffffffff)
def png(path, alpha):
    px = pattern(alpha)
    bpp = 4 if alpha else 3
    raw = b''
    prev = bytes(5*bpp)
    for y in range(3):
        row = bytes(c for p in px[5*y:5*y+5] for c in p[:bpp])
        ftype = y % 3  # none, sub, up
        if ftype == 0: f = row
        elif ftype == 1: f = bytes((row[i] - (row[i-bpp] if i >= bpp else 0)) & 255 for i in range(len(row)))
        else: f = bytes((row[i] - prev[i]) & 255 for i in range(len(row)))
        raw += bytes([ftype]) + f
        prev = row
    ihdr = struct.pack('>IIBBBBB', 5, 3, 8, 6 if alpha else 2, 0, 0, 0)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
png(sys.argv[1], True)
png(sys.argv[2], False)
)";
  const auto rgba = FFolder / "rgba.png";
  const auto rgb = FFolder / "rgb.png";
  Python(program, {rgba.string(), rgb.string()});
  EXPECT_EQ(DecodePng(ReadFile(rgba)), Pattern(true));
  // The RGB file carries no alpha, so the decoder has to fill in 255, which is what Pattern(false)
  // holds.
  EXPECT_EQ(DecodePng(ReadFile(rgb)), Pattern(false));
  EXPECT_EQ(DetectImageFormat(ReadFile(rgba)), TImageFormat::ifPng);
}

// The opposite way: Python takes the file apart, checks each chunk's checksum and undoes all five
// filter types, so the encoder may choose any of them per row. The program prints size, colour
// type and pixels as one line of text for the comparison.
TEST_F(ImageCodecTest, PngWrittenHereDecodesInPython) {
  const std::string program = R"(
import sys, struct, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
pos, idat, hdr = 8, b'', None
while pos < len(data):
    n, = struct.unpack('>I', data[pos:pos+4]); t = data[pos+4:pos+8]; body = data[pos+8:pos+8+n]
    crc, = struct.unpack('>I', data[pos+8+n:pos+12+n]); assert crc == zlib.crc32(t + body) & 0xffffffff
    if t == b'IHDR': hdr = struct.unpack('>IIBBBBB', body)
    if t == b'IDAT': idat += body
    pos += 12 + n
w, h, depth, ctype, _, _, interlace = hdr
assert depth == 8 and interlace == 0
bpp = {6: 4, 2: 3}[ctype]
raw = zlib.decompress(idat); stride = w*bpp; out = []; prev = bytearray(stride)
for y in range(h):
    f = raw[y*(stride+1)]; line = bytearray(raw[y*(stride+1)+1:(y+1)*(stride+1)])
    for i in range(stride):
        a = line[i-bpp] if i >= bpp else 0; b = prev[i]; c = prev[i-bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b)//2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p-a), abs(p-b), abs(p-c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
    prev = line
    for x in range(w):
        px = line[x*bpp:(x+1)*bpp]
        out += list(px) + ([255] if bpp == 3 else [])
print(w, h, ctype, bytes(out).hex())
)";
  for (bool alpha : {true, false}) {
    SCOPED_TRACE(alpha);
    const auto file = FFolder / "mine.png";
    WriteFile(file, EncodePng(Pattern(alpha)));
    // The colour type depends on the content: 6 for the translucent pattern and 2 when each alpha
    // is 255. The program adds 255 to RGB pixels, so both cases are compared as RGBA, 5 * 3 * 4 =
    // 60 bytes or 120 hex digits.
    const std::string expected = "5 3 " + std::string(alpha ? "6 " : "2 ") + Hex(Pattern(alpha).Rgba) + "\n";
    EXPECT_EQ(Python(program, {file.string()}), expected);
  }
}

TEST_F(ImageCodecTest, BitmapsWrittenByPythonDecodeToThePattern) {
  // 24 bits bottom-up, 32 bits top-down with an alpha mask (V4 header), 16
  // bits 5-6-5 bit fields, and 8 bits with a colour table.
  const std::string program = std::string(kPythonPattern) + R"(
def bmp(path, bits, top_down, px, header=40, compression=0, masks=b'', palette=b'', index=None):
    w, h = 5, 3
    stride = ((w*bits + 31)//32)*4
    rows = []
    for y in range(h):
        r = b''
        for x in range(w):
            p = px[5*y+x] if px else None
            if bits == 24: r += bytes([p[2], p[1], p[0]])
            elif bits == 32: r += bytes([p[2], p[1], p[0], p[3]])
            elif bits == 16: r += struct.pack('<H', ((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3))
            elif bits == 8: r += bytes([index[5*y+x]])
        rows.append(r + bytes(stride - len(r)))
    if not top_down: rows.reverse()
    info = struct.pack('<IiiHHIIiiII', header, w, -h if top_down else h, 1, bits, compression, stride*h, 2835, 2835, len(palette)//4, 0)
    extra = masks if header == 40 else b''
    if header > 40: info += masks + bytes(header - 40 - len(masks))
    offset = 14 + len(info) + len(extra) + len(palette)
    data = info + extra + palette + b''.join(rows)
    open(path, 'wb').write(b'BM' + struct.pack('<IHHI', 14 + len(data), 0, 0, offset) + data)
px = pattern(True)
bmp(sys.argv[1], 24, False, pattern(False))
bmp(sys.argv[2], 32, True, px, header=108, compression=3, masks=struct.pack('<IIII', 0xff0000, 0xff00, 0xff, 0xff000000))
bmp(sys.argv[3], 16, False, pattern(False), compression=3, masks=struct.pack('<III', 0xf800, 0x7e0, 0x1f))
colours = [(0, 0, 0), (255, 0, 0), (0, 128, 255), (9, 99, 199)]
bmp(sys.argv[4], 8, False, None, palette=b''.join(bytes([b, g, r, 0]) for r, g, b in colours), index=[i % 4 for i in range(15)])
)";
  std::vector<std::string> files;
  // The order of the names must match sys.argv[1] to sys.argv[4] in the program and the indices
  // used below.
  for (const char* name : {"b24.bmp", "b32.bmp", "b16.bmp", "b8.bmp"}) files.push_back((FFolder / name).string());
  Python(program, files);

  EXPECT_EQ(DecodeBmp(ReadFile(files[0])), Pattern(false));
  EXPECT_EQ(DecodeBmp(ReadFile(files[1])), Pattern(true));

  // 5-6-5: each channel loses its low bits and is scaled back to 8 bits.
  const TRasterImage b16 = DecodeBmp(ReadFile(files[2]));
  const TRasterImage plain = Pattern(false);
  ASSERT_EQ(b16.Rgba.size(), plain.Rgba.size());
  for (std::size_t i = 0; i < plain.Rgba.size(); i += 4) {
    // Adding half the divisor rounds to the nearest value. A red of 47 is stored as 47 >> 3 = 5
    // and comes back as (5 * 255 + 15) / 31 = 41.
    EXPECT_EQ(b16.Rgba[i], ((plain.Rgba[i] >> 3) * 255 + 15) / 31);
    // Green has six bits, hence 63 and its half 31: 83 is stored as 20 and comes back as (20 * 255
    // + 31) / 63 = 81.
    EXPECT_EQ(b16.Rgba[i + 1], ((plain.Rgba[i + 1] >> 2) * 255 + 31) / 63);
    EXPECT_EQ(b16.Rgba[i + 2], ((plain.Rgba[i + 2] >> 3) * 255 + 15) / 31);
    EXPECT_EQ(b16.Rgba[i + 3], 255);
  }

  const TRasterImage b8 = DecodeBmp(ReadFile(files[3]));
  // The same colours as in the program, which stores them as blue, green, red and a zero. That
  // zero must not be taken for alpha: the expected pixels below are opaque.
  const std::uint8_t colours[4][3] = {{0, 0, 0}, {255, 0, 0}, {0, 128, 255}, {9, 99, 199}};
  ASSERT_EQ(b8.Width, 5);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const auto* p = &b8.Rgba[4 * (5 * y + x)];
      // The program numbers the pixels 0 to 14 and uses the remainder by 4 as the colour index, so
      // pixel (1, 1), number 6, has colour 2.
      const auto* c = colours[(5 * y + x) % 4];
      EXPECT_EQ(TBytes(p, p + 4), (TBytes{c[0], c[1], c[2], 255})) << x << "," << y;
    }
}

TEST_F(ImageCodecTest, BitmapsWrittenHereReadBackAndCarryValidHeaders) {
  // Compares the header with the real file: the stored size must equal the length, and the pixel
  // rows must end exactly at the end of the file. The height is taken without its sign, so either
  // row order is accepted.
  const std::string program = R"(
import sys, struct
d = open(sys.argv[1], 'rb').read()
size, _, _, offset = struct.unpack('<IHHI', d[2:14])
hsize, w, h, planes, bits, comp = struct.unpack('<IiiHHI', d[14:34])
assert d[:2] == b'BM' and size == len(d) and planes == 1
stride = ((w*bits + 31)//32)*4
assert offset + stride*abs(h) == len(d)
print(w, h, bits, comp)
)";
  for (bool alpha : {false, true}) {
    SCOPED_TRACE(alpha);
    const TBytes bytes = EncodeBmp(Pattern(alpha));
    EXPECT_EQ(DecodeBmp(bytes), Pattern(alpha));
    const auto file = FFolder / "mine.bmp";
    WriteFile(file, bytes);
    // An alpha channel leads to 32 bits with bit field masks (compression 3), an opaque image to
    // plain 24 bits (compression 0).
    EXPECT_EQ(Python(program, {file.string()}), alpha ? "5 3 32 3\n" : "5 3 24 0\n");
  }
}

TEST(ImageCodecJpegTest, RoundTripKeepsSizeAndFlatColours) {
  // 33 and 17 are not multiples of the 8-pixel JPEG block, so the blocks at the right and lower
  // edges are only partly filled and the size must still come back exactly. The colour number
  // reads red, green, blue, alpha from the high byte down.
  const TRasterImage image = TRasterImage::Filled(33, 17, 0x3366CCFF);
  const TBytes bytes = EncodeJpeg(image, 95);
  EXPECT_EQ(DetectImageFormat(bytes), TImageFormat::ifJpeg);
  const TRasterImage back = DecodeJpeg(bytes);
  ASSERT_EQ(back.Width, 33);
  ASSERT_EQ(back.Height, 17);
  for (std::size_t i = 0; i < back.Rgba.size(); i += 4) {
    // The compression is lossy, so even a flat colour may come back slightly changed; alpha is not
    // stored in the file and must be exactly 255.
    EXPECT_NEAR(back.Rgba[i], 0x33, 3);
    EXPECT_NEAR(back.Rgba[i + 1], 0x66, 3);
    EXPECT_NEAR(back.Rgba[i + 2], 0xCC, 3);
    ASSERT_EQ(back.Rgba[i + 3], 255);
  }
}

// The damaged inputs are made from valid encoder output by changing one aspect each, so that the
// refusal can be tied to that aspect.
TEST(ImageCodecErrorTest, DamagedInputIsRefusedWithTheReason) {
  const TBytes png = EncodePng(Pattern(true));
  const TBytes jpeg = EncodeJpeg(Pattern(false));
  const TBytes bmp = EncodeBmp(Pattern(false));
  TBytes bmpHuge = bmp;
  // The width follows the 14-byte file header and the 4-byte header size, low byte first. The
  // decoder has to reject it by checking the size, before the number reaches a multiplication or
  // an allocation.
  bmpHuge[18] = 0xFF, bmpHuge[19] = 0xFF, bmpHuge[20] = 0xFF, bmpHuge[21] = 0x7F;  // width 2^31-1
  TBytes bmpRle = bmp;
  bmpRle[30] = 1;  // run-length compression
  TBytes bmpPalette = EncodeBmp(Pattern(false));
  bmpPalette[28] = 8;                      // claims 8 bits with a colour table that is not there
  bmpPalette[46] = 0, bmpPalette[47] = 1;  // 256 colours
  // 256 colours of 4 bytes need 1024 bytes after the two headers, but only 100 follow.
  bmpPalette.resize(14 + 40 + 100);

  struct Case {
    const char* what;
    TBytes bytes;
    // A plain function pointer lets one loop run all three decoders, and the byte vectors convert
    // to the span by themselves.
    TRasterImage (*decode)(std::span<const std::uint8_t>);
    const char* messageStart;
  };
  const std::vector<Case> cases = {
      {"empty png", {}, DecodePng, "PNG data is damaged"},
      {"truncated png", TBytes(png.begin(), png.begin() + 40), DecodePng, "PNG data is damaged"},
      {"bmp as png", bmp, DecodePng, "PNG data is damaged"},
      {"empty jpeg", {}, DecodeJpeg, "JPEG data is damaged"},
      {"png as jpeg", png, DecodeJpeg, "JPEG data is damaged"},
      {"truncated bmp", TBytes(bmp.begin(), bmp.end() - 3), DecodeBmp,
       "Bitmap data is invalid: pixel data is truncated"},
      {"short bmp", TBytes(bmp.begin(), bmp.begin() + 20), DecodeBmp, "Bitmap data is invalid"},
      {"png as bmp", png, DecodeBmp, "Bitmap data is invalid: the signature"},
      {"huge bmp", bmpHuge, DecodeBmp, "Bitmap data is invalid: image size"},
      {"rle bmp", bmpRle, DecodeBmp, "Bitmap data is invalid: compression 1"},
      {"missing palette", bmpPalette, DecodeBmp, "Bitmap data is invalid: the colour table is truncated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.decode(c.bytes);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const EImageCodecError& e) {
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // prefix test. The rest of the message may change freely.
      EXPECT_EQ(std::string(e.what()).rfind(c.messageStart, 0), 0u) << e.what();
    }
  }
  // A truncated JPEG is decoded as far as it goes or refused, never read
  // beyond its bytes (the sanitizers watch this).
  try {
    (void)DecodeJpeg(TBytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2));
  } catch (const EImageCodecError&) {
  }
  // An image without pixels cannot be encoded.
  EXPECT_THROW(EncodePng(TRasterImage{}), EImageCodecError);
  TRasterImage wrongSize = Pattern(true);
  // Leaves 59 bytes for 5 x 3 pixels. The encoder insists on exactly width * height * 4 bytes,
  // since it would otherwise read past the end.
  wrongSize.Rgba.pop_back();
  EXPECT_THROW(EncodeBmp(wrongSize), EImageCodecError);
  // Quality 0 is refused with an error and not raised to the lowest usable value.
  EXPECT_THROW(EncodeJpeg(Pattern(true), 0), EImageCodecError);
}

}  // namespace
}  // namespace vrk::objectmodel
