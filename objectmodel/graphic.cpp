/*
 * Loads pictures from bytes, writes them back, and keeps the ordered class list whose positions
 * identify a picture's class. The raster classes share one load and save path and plug in their
 * codec through Decode and Encode; the metafile class only checks the header and keeps the bytes.
 * Lookups find nothing until InitRegisteredGraphicClasses has filled the list, nor after
 * FreeRegisteredGraphicClasses has emptied it.
 */
#include "objectmodel/graphic.h"

#include <mutex>

namespace vrk::objectmodel {

namespace {

template <class T>
std::unique_ptr<TGraphic> MakeGraphic() {
  return std::make_unique<T>();
}

// Reads little-endian whatever the host order; the bytes are widened to unsigned first, so
// shifting the top byte by 24 cannot overflow a signed int.
std::int32_t ReadI32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                                   (std::uint32_t(p[3]) << 24));
}
std::int16_t ReadI16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

struct TGraphicClassList {
  std::mutex Mutex;
  std::vector<TGraphicClass> Classes;
};
TGraphicClassList& ClassList() {
  static TGraphicClassList list;
  return list;
}

}  // namespace

void TRasterGraphic::LoadFromBytes(std::span<const std::uint8_t> bytes) {
  TRasterImage image = Decode(bytes);  // raises before anything changes
  FImage = std::move(image);
  FSourceBytes.assign(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> TRasterGraphic::SaveToBytes() const {
  if (!FSourceBytes.empty()) return FSourceBytes;
  if (FImage.IsEmpty()) return {};
  return Encode(FImage);
}

void TRasterGraphic::SetImage(TRasterImage image) {
  FImage = std::move(image);
  FSourceBytes.clear();
}

TGraphicClass TBitmapGraphic::StaticClass() {
  // The static gives the class one address for the whole run, which is what IndexOfGraphicClass
  // compares.
  static const TGraphicClassInfo info{"TBitmap", &MakeGraphic<TBitmapGraphic>};
  return &info;
}
TGraphicClass TJpegGraphic::StaticClass() {
  static const TGraphicClassInfo info{"TJPEGImage", &MakeGraphic<TJpegGraphic>};
  return &info;
}
TGraphicClass TPngGraphic::StaticClass() {
  static const TGraphicClassInfo info{"TPngImage", &MakeGraphic<TPngGraphic>};
  return &info;
}
TGraphicClass TMetafileGraphic::StaticClass() {
  static const TGraphicClassInfo info{"TMetafile", &MakeGraphic<TMetafileGraphic>};
  return &info;
}

void TMetafileGraphic::LoadFromBytes(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* d = bytes.data();
  int width = 0, height = 0;
  // The size test comes first, so no header byte is read from a span that is too short.
  if (bytes.size() >= 88 && ReadI32(d) == 1 && d[40] == ' ' && d[41] == 'E' && d[42] == 'M' && d[43] == 'F') {
    // Enhanced metafile: the bounds rectangle (inclusive) in device units.
    width = ReadI32(d + 16) - ReadI32(d + 8) + 1;
    // Both edges belong to the picture: top 0 and bottom 99 give 100.
    height = ReadI32(d + 20) - ReadI32(d + 12) + 1;
  } else if (bytes.size() >= 22 + 18 && static_cast<std::uint32_t>(ReadI32(d)) == 0x9AC6CDD7u) {
    // Placeable metafile: the bounding box in logical units.
    width = ReadI16(d + 10) - ReadI16(d + 6);
    // Here the far edge is not counted: top 0 and bottom 600 give 600.
    height = ReadI16(d + 12) - ReadI16(d + 8);
  } else if (bytes.size() >= 18 && (ReadI16(d) == 1 || ReadI16(d) == 2) && ReadI16(d + 2) == 9) {
    // Plain metafile: no size in the header.
  } else {
    throw EImageCodecError("Metafile data is invalid: no enhanced or standard metafile header in " +
                           std::to_string(bytes.size()) + " bytes");
  }
  FBytes.assign(bytes.begin(), bytes.end());
  // A reversed box, say a width of -5, is reported as 0.
  FWidth = width < 0 ? 0 : width;
  FHeight = height < 0 ? 0 : height;
}

const std::vector<TGraphicClass>& RegisteredGraphicClasses() { return ClassList().Classes; }

int IndexOfGraphicClass(TGraphicClass graphicClass) {
  const auto& classes = RegisteredGraphicClasses();
  for (std::size_t i = 0; i < classes.size(); ++i)
    if (classes[i] == graphicClass) return static_cast<int>(i);
  return -1;
}

void InitRegisteredGraphicClasses() {
  auto& list = ClassList();
  std::lock_guard<std::mutex> lock(list.Mutex);
  // Assigning replaces the old list, so a second call adds no duplicates.
  list.Classes = {TBitmapGraphic::StaticClass(), TMetafileGraphic::StaticClass(), TJpegGraphic::StaticClass(),
                  TPngGraphic::StaticClass()};
}

void FreeRegisteredGraphicClasses() {
  auto& list = ClassList();
  std::lock_guard<std::mutex> lock(list.Mutex);
  list.Classes.clear();
}

}  // namespace vrk::objectmodel
