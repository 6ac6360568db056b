// STL and voxel exports of hand-made 3D models, read back by numpy-stl,
// admesh and numpy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "export/export_errors.h"
#include "export/stl_exporter.h"
#include "export/voxel_dumper.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/stress_point.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::exports {
namespace {

namespace fs = std::filesystem;
using geometry::TVrkPointRec;

// A folder of its own for each test. Declared first in a test, it is destroyed last, after the
// streams and models that the test made. mkdtemp writes the final name over the six X, hence the
// writable buffer.
struct TExportScratch {
  TExportScratch() {
    std::string pattern = ::testing::TempDir() + "model_exports_XXXXXX";
    Path = ::mkdtemp(pattern.data());
  }
  ~TExportScratch() { fs::remove_all(Path); }
  fs::path Path;
};

// One 10-node tetrahedron whose local corners are scaled by "size" and
// moved by "origin" (a straight element: mid-side nodes halfway).
struct TTetraModel {
  // Nodes are placed before the determinant, the curvature test and the stress points are worked
  // out from the element. Scaling each axis and shifting keeps a mid-side node halfway between its
  // corners, so the element stays straight for unequal sizes too.
  TTetraModel(const TVrkPointRec& origin, const TVrkPointRec& size) {
    auto element = std::make_unique<model::TSoilElem3DTetra>(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(1));
    std::vector<model::TNode*> nodes;
    for (int i = 0; i < 10; ++i) {
      const TVrkPointRec local = element->ShapeData().GetShapeLocations(i);
      // The element keeps working with these node addresses, so they must stay valid while Nodes
      // grows to ten and for as long as the element is used.
      nodes.push_back(
          &Nodes.Add(origin.X + size.X * local.X, origin.Y + size.Y * local.Y, origin.Z + size.Z * local.Z));
    }
    element->SetNodes(nodes);
    element->CalculateDet();
    element->TestCurved();
    element->CreateStressPoints(StressPoints);
    element->SetIsActive(true);
    Element = element.get();
    // Ownership moves from the local pointer to Owned; Elements and Element are plain pointers to
    // the same object and delete nothing.
    Elements.push_back(element.release());
    Owned.reset(Element);
    Min = origin;
    Max = {origin.X + size.X, origin.Y + size.Y, origin.Z + size.Z};
  }
  model::TNodeList Nodes;
  model::TStressPointList StressPoints;
  std::vector<model::TSoilElem*> Elements;
  model::TSoilElem* Element = nullptr;
  // Declared after Nodes and StressPoints and therefore destroyed before them, so the element goes
  // while the nodes it refers to still exist.
  std::unique_ptr<model::TSoilElem> Owned;
  TVrkPointRec Min, Max;
};

// Answers what the command wrote to standard output, or nothing if it could not be started or
// ended with a status other than 0; output read up to then is dropped. Standard error is not
// captured unless the command redirects it.
std::optional<std::string> RunTool(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[4096];
  // Reads until the pipe is at its end before pclose, so the tool is not cut off while it is still
  // writing.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  if (::pclose(pipe) != 0) return std::nullopt;
  return output;
}

TEST(StlExport, TetrahedronAndBeamTubeFormAClosedRightHandedSurface) {
  TExportScratch scratch;
  TTetraModel tetra({1, 2, 3}, {5, 4, 3});
  TStlModel model;
  model.SoilElements = {tetra.Element};
  // The beam runs along the tetrahedron's edge in x, so it does not enlarge the bounds taken from
  // the tetrahedron.
  model.Beams = {{{1, 2, 3}, {6, 2, 3}}};
  model.BoundsMin = tetra.Min;
  model.BoundsMax = tetra.Max;
  TSTLExporter exporter;
  const fs::path file = scratch.Path / "model.stl";
  exporter.Export(model, file);
  // Four faces of the tetrahedron and 40 facets of the tube.
  EXPECT_EQ(exporter.NrFacets(), 4 + 40);
  // The sizes are 5, 4 and 3; the scale 2 brings the largest to 10.
  EXPECT_DOUBLE_EQ(exporter.Scale(), 2) << "largest extent 5";
  // Binary STL has an 80-byte header and a 4-byte facet count, then 50 bytes a facet: 84 + 50 x 44
  // = 2284.
  EXPECT_EQ(fs::file_size(file), 84u + 50u * 44);

  // The header, and the ASCII twin's numbers with 15 digits.
  std::ifstream binary(file, std::ios::binary);
  std::string header(84, '\0');
  binary.read(header.data(), 84);
  // The literal is split because the C of Color is a hex digit and would be read as part of \x0A.
  // The length 11 is given since the text contains zero bytes, at which a plain C string would
  // end: 1 + 6 + 4 bytes.
  EXPECT_EQ(header.substr(0, 11), std::string("\x0A"
                                              "Color="
                                              "\x00\x00\xFF\x7D",
                                              11));
  // The facet count is stored low byte first, and 44 fits in that byte.
  EXPECT_EQ(static_cast<unsigned char>(header[80]), 44);
  // The single Export call above also wrote this text form, next to the binary file.
  std::ifstream asciiFile(scratch.Path / "model.stla", std::ios::binary);
  const std::string ascii((std::istreambuf_iterator<char>(asciiFile)), std::istreambuf_iterator<char>());
  EXPECT_EQ(ascii.rfind("solid soil\r\nfacet normal ", 0), 0u);
  // The corner (1, 2, 3) is moved to the origin, so its coordinates must print as zeros.
  EXPECT_NE(ascii.find("vertex 0.00000000000000E+000 0.00000000000000E+000 0.00000000000000E+000\r\n"),
            std::string::npos)
      << "the minimum corner at the origin";
  EXPECT_TRUE(ascii.ends_with("endloop\r\nendfacet\r\nendsolid\r\n"));

  // calculate_normals=False keeps the normals stored in the files; otherwise the library would
  // replace them by its own and the comparison with the cross product would prove nothing. An edge
  // counts as open if the reverse direction does not occur equally often. Vertices are rounded to
  // 4 decimals first so that equal corners give equal keys.
  const std::optional<std::vector<double>> checks = test_support::RunNumpy(R"(
from stl import mesh
binary = mesh.Mesh.from_file(')" + file.string() + R"(', calculate_normals=False)
ascii = mesh.Mesh.from_file(')" + (scratch.Path / "model.stla").string() + R"(', calculate_normals=False)
v = binary.vectors.astype(np.float64)
n = np.cross(v[:, 1] - v[:, 0], v[:, 2] - v[:, 0])
n /= np.linalg.norm(n, axis=1)[:, None]
edges = {}
for tri in np.round(v, 4):
    for a, b in ((0, 1), (1, 2), (2, 0)):
        key = (tuple(tri[a]), tuple(tri[b]))
        edges[key] = edges.get(key, 0) + 1
open_edges = sum(1 for (a, b), c in edges.items() if edges.get((b, a), 0) != c)
print(len(binary.vectors), len(ascii.vectors), max(np.abs(binary.vectors - ascii.vectors).max(), np.abs(binary.normals - ascii.normals).max()),
      np.abs(n - binary.normals).max(), open_edges, v.min(axis=(0, 1)).max(), binary.attr[0][0], binary.attr[-1][0])
)");
  if (!checks) {
    VRK_SKIP_UNLESS_CI() << "python3 with numpy is not installed";
  } else {
    ASSERT_EQ(checks->size(), 8u);
    EXPECT_EQ((*checks)[0], 44);
    EXPECT_EQ((*checks)[1], 44) << "both forms alike";
    EXPECT_LT((*checks)[2], 1e-6);
    EXPECT_LT((*checks)[3], 1e-6) << "normals right-handed";
    EXPECT_EQ((*checks)[4], 0) << "closed: every edge met once each way";
    // The first facet belongs to the soil and the last to the tube, so soil must be written before
    // beams.
    EXPECT_EQ((*checks)[6], StlColourAttribute(model::kDefaultSoilColor));
    // 0x800A is 0x8000 with 10 in the five lowest bits, which hold red; green and blue are 0.
    EXPECT_EQ((*checks)[7], 0x800A) << "the tube colour";
  }
  if (VRK_AVAILABLE(std::system("admesh --version >/dev/null 2>&1") == 0, "admesh")) {
    // The redirection is needed because RunTool captures standard output alone.
    const std::optional<std::string> report = RunTool("admesh '" + file.string() + "' 2>&1");
    ASSERT_TRUE(report.has_value());
    // "Name   :   value" lines of its report.
    const auto number = [&report](const std::string& name) {
      // Takes the first whole number after the colon that follows the name; stoi skips the blanks
      // and stops at the next one. A line that is not in the report gives -1, which fails against
      // the 0 and 44 expected below.
      const std::size_t at = report->find(name);
      return at == std::string::npos ? -1 : std::stoi(report->substr(report->find(':', at) + 1));
    };
    EXPECT_EQ(number("Degenerate facets"), 0);
    EXPECT_EQ(number("Number of facets"), 44);
    EXPECT_EQ(number("Facets reversed"), 0);
    EXPECT_EQ(number("Normals fixed"), 0);
  }
}

TEST(StlExport, RefusesAModelWithoutExtentAndSystemColours) {
  TExportScratch scratch;
  TStlModel flat;
  flat.BoundsMin = flat.BoundsMax = {1, 1, 1};
  TSTLExporter exporter;
  EXPECT_THROW(exporter.Export(flat, scratch.Path / "flat.stl"), EExportError);
  // The extent has to be checked before the file is opened, or an empty file would stay behind.
  EXPECT_FALSE(fs::exists(scratch.Path / "flat.stl"));
  // Red fills the five lowest bits and blue starts at bit 10, the other way round from the
  // positions of the bytes in the colour numbers of red and blue here. The bit 0x8000 is set in
  // both.
  EXPECT_EQ(StlColourAttribute(0x0000FF), 0x8000 + 31) << "red";
  EXPECT_EQ(StlColourAttribute(0xFF0000), 0x8000 + 31 * 1024) << "blue";
  // A number with the top bit set is a system colour index and not an RGB value, so there are no
  // channels to convert.
  EXPECT_THROW(StlColourAttribute(static_cast<std::int32_t>(0x80000005)), EExportError);
}

// f = x at the nodes of the one tetrahedron.
class TLinearSource : public IVoxelSource {
 public:
  explicit TLinearSource(TTetraModel& model) : FModel(model) {}
  TVrkPointRec BoundsMin() const override { return FModel.Min; }
  TVrkPointRec BoundsMax() const override { return FModel.Max; }
  const std::vector<model::TSoilElem*>& SoilElements() const override { return FModel.Elements; }
  bool CountsForRange(const model::TSoilElem&) const override { return true; }
  // Linear in the coordinates, so interpolating in the straight element gives x itself at any
  // point inside, and the tests can work out the expected bytes by hand.
  double NodeValue(model::TSoilElem& element, int node) override { return element.Nodes()[node]->Coord().X; }
  model::TSoilElem* ElementAt(const TVrkPointRec& point) override {
    // Five sixths of the box lie beyond the slanted face: those points are
    // told at once. At the face and inside the element's own test decides,
    // which the sampler makes of every element it is given (the same call a
    // test here would make, once for each of the grid's 2.8 million points
    // in the raw cube).
    const TVrkPointRec& low = FModel.Min;
    const TVrkPointRec& high = FModel.Max;
    // Each term is the fraction of the box along one axis, and their sum is 1 on the slanted face.
    // In the box 64 x 32 x 16 the point (32, 8, 4) gives 0.5 + 0.25 + 0.25 = 1 and is handed on to
    // the element; the margin 1e-6 keeps rounding from dropping such points. The box must have an
    // extent on each axis.
    const double sum = (point.X - low.X) / (high.X - low.X) + (point.Y - low.Y) / (high.Y - low.Y) +
                       (point.Z - low.Z) / (high.Z - low.Z);
    return sum > 1 + 1e-6 ? nullptr : FModel.Element;
  }

 private:
  TTetraModel& FModel;
};

// A file that cannot be opened gives an empty string, which the size checks of the callers then
// report.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(VoxelDump, DensityFileSamplesTheInterpolatedValueOnItsGrid) {
  TExportScratch scratch;
  TTetraModel tetra({0, 0, 0}, {64, 32, 16});
  TLinearSource source(tetra);
  const fs::path file = scratch.Path / "x.df3";
  DumpDF3(source, file);
  const std::string bytes = ReadBytes(file);
  // One sample per unit, both ends included: 65 x 33 x 17 = 36465 bytes after a header of 6.
  ASSERT_EQ(bytes.size(), 6u + 36465u);
  // Three 16-bit counts, high byte first: 0x0041 = 65, 0x0021 = 33, 0x0011 = 17.
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x00\x41\x00\x21\x00\x11", 6));
  // numpy: the tetrahedron x/64 + y/32 + z/16 <= 1, f = x, z fastest;
  // points on its faces may fall either way and are left out.
  const std::optional<std::vector<double>> result = test_support::RunNumpy(R"(
data = np.fromfile(')" + file.string() + R"(', dtype=np.uint8)[6:].reshape(65, 33, 17).astype(int)
x, y, z = np.meshgrid(np.arange(65.), np.arange(33.), np.arange(17.), indexing='ij')
s = x / 64 + y / 32 + z / 16
inside = (s < 1 - 1e-9) & (x > 1e-9) & (y > 1e-9) & (z > 1e-9)
outside = s > 1 + 1e-9
expected = np.trunc(255 * x / 64)
print(np.abs(data[inside] - expected[inside]).max(), np.abs(data[outside]).max(), inside.sum())
)");
  if (!result) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not installed";
  ASSERT_EQ(result->size(), 3u);
  // Truncation turns a tiny rounding difference near a whole number into a full step, hence the
  // tolerance of 1.
  EXPECT_LE((*result)[0], 1);
  EXPECT_EQ((*result)[1], 0) << "0 outside the soil";
  // Makes sure that the comparison covered a good part of the grid and not just a few points.
  EXPECT_GT((*result)[2], 1000);
}

TEST(VoxelDump, RawCubeHasNoHeaderAndWritesTheTopValueAsZero) {
  TExportScratch scratch;
  TTetraModel tetra({-2, 1, 0.5}, {4, 2, 1});
  TLinearSource source(tetra);
  const fs::path file = scratch.Path / "x.raw";
  DumpRaw(source, file);
  const std::string bytes = ReadBytes(file);
  // 256 x 256 x 256 samples of one byte.
  ASSERT_EQ(bytes.size(), 16777216u);
  // x runs slowest and z fastest, as in the density file, but without a header to skip.
  const auto at = [&bytes](int i, int j, int k) {
    return static_cast<unsigned char>(bytes[(static_cast<std::size_t>(i) * 256 + j) * 256 + k]);
  };
  EXPECT_EQ(at(0, 0, 0), 0) << "the corner of the smallest value";
  // The expected bytes agree with 256 times the normalised value cut to one byte: 254/255 gives
  // 254.996 and so 254, while 1 gives 256, which leaves 0.
  EXPECT_EQ(at(255, 0, 0), 0) << "the node of the largest value: normalised 1";
  EXPECT_EQ(at(254, 0, 0), 254) << "254/255 = 0.99608";
  EXPECT_EQ(at(128, 20, 20), 128);
  EXPECT_EQ(at(200, 200, 200), 0) << "outside the soil";

  // No range: a constant quantity writes zeros.
  struct TConstant : TLinearSource {
    using TLinearSource::TLinearSource;
    // Smallest and largest value are both 7, so normalising would divide by a range of 0.
    double NodeValue(model::TSoilElem&, int) override { return 7; }
  } constant(tetra);
  DumpDF3(constant, scratch.Path / "constant.df3");
  const std::string flat = ReadBytes(scratch.Path / "constant.df3");
  // The search starts behind the 6 header bytes, which are not zero.
  EXPECT_EQ(flat.find_first_not_of('\0', 6), std::string::npos);
}

TEST(VoxelDump, ModelWithoutExtentIsRefusedBeforeTheFileExists) {
  TExportScratch scratch;
  TTetraModel tetra({0, 0, 0}, {1, 1, 1});
  struct TPoint : TLinearSource {
    using TLinearSource::TLinearSource;
    // The element keeps its real size; just the bounds that the source reports shrink to a point.
    TVrkPointRec BoundsMax() const override { return BoundsMin(); }
  } point(tetra);
  EXPECT_THROW(DumpDF3(point, scratch.Path / "point.df3"), EExportError);
  EXPECT_FALSE(fs::exists(scratch.Path / "point.df3"));
}

}  // namespace
}  // namespace vrk::exports
