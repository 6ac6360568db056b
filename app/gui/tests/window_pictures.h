#pragma once
// What the main-window tests look at in their pictures, and where they
// leave them to be looked at.

#include <gtest/gtest.h>
#include <QImage>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace vrk::app::gui_testing {

// Where a test may leave its pictures to be looked at (VRK_TEST_PICTURES),
// else its own temporary folder.
inline std::filesystem::path TestPictureFile(const std::string& name) {
  const char* folder = std::getenv("VRK_TEST_PICTURES");
  return std::filesystem::path(folder != nullptr ? folder : ::testing::TempDir()) / name;
}

// The colours of every second pixel in both directions: a blank or
// single-coloured area has one or two.
inline std::size_t DistinctColourCount(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  return colours.size();
}

// The share of pixels that differ between two pictures of one size (1 when
// the sizes differ or there is no picture).
inline double DifferingShare(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 1;
  long differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
  return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

}  // namespace vrk::app::gui_testing
