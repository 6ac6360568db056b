#include "results/tests/wall3d_sample_writer.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"

namespace vrk::results::wall3d_sample {

namespace {

namespace fs = std::filesystem;

struct TWallPoint {
  double X, Y, Z;
};

TWallPoint Corner(int triangle, int corner) {
  const auto& c = kWallTriangles[static_cast<std::size_t>(triangle)][static_cast<std::size_t>(corner)];
  return {c[0], c[1], c[2]};
}

TWallPoint Between(const TWallPoint& a, const TWallPoint& b, double t) {
  return {a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z)};
}

// The footing's node at a point of its grid (1 m in x and y, 0.5 m in z).
std::int32_t GridNodeID(const TWallPoint& p) {
  const auto i = static_cast<std::int32_t>(std::lround(p.X)), j = static_cast<std::int32_t>(std::lround(p.Y)),
             k = static_cast<std::int32_t>(std::lround((p.Z + 5) * 2));
  return 1 + i + 11 * (j + 11 * k);
}

// The six nodes of a plate along its outline: corner, middle, corner, ...
std::vector<TWallPoint> PlateNodes(int triangle) {
  std::vector<TWallPoint> nodes;
  for (int c = 0; c < 3; ++c) {
    nodes.push_back(Corner(triangle, c));
    nodes.push_back(Between(Corner(triangle, c), Corner(triangle, (c + 1) % 3), 0.5));
  }
  return nodes;
}

// The three stress points of a plate, by the weights of its corners as a
// kernel places them: the first nearest to the third corner, the second to
// the first, the third to the second.
std::vector<TWallPoint> PlateStressPoints(int triangle) {
  static constexpr double kWeights[3][3] = {
      {1.0 / 6, 1.0 / 6, 2.0 / 3}, {2.0 / 3, 1.0 / 6, 1.0 / 6}, {1.0 / 6, 2.0 / 3, 1.0 / 6}};
  std::vector<TWallPoint> points;
  for (const auto& w : kWeights) {
    TWallPoint p{0, 0, 0};
    for (int c = 0; c < 3; ++c) {
      const TWallPoint q = Corner(triangle, c);
      p.X += w[c] * q.X;
      p.Y += w[c] * q.Y;
      p.Z += w[c] * q.Z;
    }
    points.push_back(p);
  }
  return points;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The project information with the sample's own title and comment.
std::string RetitledProjectInformation(std::string text) {
  const auto replaceLine = [&text](const std::string& key, const std::string& value) {
    const std::size_t start = text.find("\n" + key + "=");
    if (start == std::string::npos) throw std::runtime_error("no " + key + " in the project information");
    const std::size_t end = text.find('\n', start + 1);
    text.replace(start + 1, end - start - 1, key + "=" + value);
  };
  replaceLine("Title", "Plate wall beside a footing (sample project)");
  replaceLine("Comment", "The footing of footing3d with a wall of two plates; synthetic wall forces");
  return text;
}

void AddDoubles(files::TBinaryFile& file, std::string_view name, const std::vector<double>& values) {
  auto& block = static_cast<files::TDoubleBlock&>(file.GetOrCreateDataBlock(name, files::btDouble, true));
  for (double v : values) block.Add(v);
}

void AddIntegers(files::TBinaryFile& file, std::string_view name, const std::vector<std::int32_t>& values) {
  auto& block = static_cast<files::TIntegerBlock&>(file.GetOrCreateDataBlock(name, files::btInteger, true));
  for (std::int32_t v : values) block.Add(v);
}

// A block file of footing3d with blocks added by "change", written to
// "target" as its bytes alone (the application block stays as read).
template <typename TChange>
void RewriteBlockFile(const fs::path& source, const fs::path& target, TChange change) {
  files::TBinaryFile file(source.string(), files::cmInMemory);
  change(file);
  WriteText(target, file.BinaryImage());
}

void AddWallToMesh(files::TBinaryFile& mesh) {
  // One chain of two plates.
  std::vector<std::int32_t> chain{-2};
  for (int t = 0; t < 2; ++t)
    for (const TWallPoint& p : PlateNodes(t)) chain.push_back(GridNodeID(p));
  AddIntegers(mesh, "FSPLATC", chain);
  AddIntegers(mesh, "FSPLATN", {1});
  std::vector<double> axes;
  for (int t = 0; t < 2; ++t) axes.insert(axes.end(), {1, 0, 0, 0, 0, 1, 0, -1, 0});
  AddDoubles(mesh, "LOCALCP", axes);
}

// The plates' activity in a phase as the kernel writes it: each plate's
// material set, negative while the plate is inactive.
std::vector<std::int32_t> PlateActivity(bool active) {
  return std::vector<std::int32_t>(2, active ? kWallMaterialSet : -kWallMaterialSet);
}

void AddWallToStep(files::TBinaryFile& step, int stepNumber) {
  AddIntegers(step, "FSPLATS", PlateActivity(WallActive(stepNumber)));
  std::vector<double> nodeForces, pointForces;
  for (int t = 0; t < 2; ++t) {
    for (const TWallPoint& p : PlateNodes(t))
      for (double v : WallForces(p.X, p.Z, stepNumber)) nodeForces.push_back(v);
    // The stress points hold Q23 before Q13.
    for (const TWallPoint& p : PlateStressPoints(t)) {
      const std::array<double, 8> f = WallForces(p.X, p.Z, stepNumber);
      pointForces.insert(pointForces.end(), {f[0], f[1], f[2], f[4], f[3], f[5], f[6], f[7]});
    }
  }
  AddDoubles(step, "FSPLATF", nodeForces);
  AddDoubles(step, "BMFOR__", pointForces);
}

// "name" is "prefix" followed by digits up to eight characters in all
// ("data.003", "data.l01").
bool NumberedFile(const std::string& name, std::string_view prefix) {
  if (name.size() != 8 || !name.starts_with(prefix)) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// The project's cylinder definitions in the JSON form of the hierarchic
// storage, as the input program writes them: the sand layer and the clay
// layer (volumes of every phase, unlike the soils group, which each phase
// names anew), each along a vertical axis from its top down (axis 1 down,
// 2 along x, 3 along y).
std::string CylinderDefinitions() {
  struct TCylinder {
    const char* Source;
    const char* Name;
    std::array<double, 3> Origin, End;
  };
  static constexpr TCylinder kCylinders[] = {
      {"{CC2C856D-EE59-5DCA-865F-0F6547A21D04}", "Sand layer", {2.5, 2.5, -0.2}, {2.5, 2.5, -1.8}},
      {"{70E2684F-F454-5D2D-B063-854DCBB01C94}", "Clay layer", {7.5, 7.5, -2.2}, {7.5, 7.5, -4.8}},
  };
  static constexpr std::array<std::array<double, 3>, 3> kAxes{{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  const auto node = [](const std::string& name, const std::string& value) {
    return "{\"__name\": \"" + name + "\", \"__value\": " + value + "}";
  };
  std::string text = "{\"__name\": \"list\", \"__attr\": {\"name\": \"Cylinders\"}, \"__value\": [";
  for (std::size_t c = 0; c < std::size(kCylinders); ++c) {
    const TCylinder& cylinder = kCylinders[c];
    text += std::string(c == 0 ? "" : ",") +
            "\n {\"__name\": \"SFCenterLineCylindricalObject\", \"__attr\": {\"name\": \"" + cylinder.Name +
            "\"}, \"__value\": [";
    std::vector<std::string> children{node("SourceName", std::string("\"") + cylinder.Name + "\""),
                                      node("SourceID", std::string("\"") + cylinder.Source + "\"")};
    const std::pair<std::string, std::array<double, 3>> vectors[] = {{"CylOrigin", cylinder.Origin},
                                                                     {"CylEndPoint", cylinder.End},
                                                                     {"CylAxis1", kAxes[0]},
                                                                     {"CylAxis2", kAxes[1]},
                                                                     {"CylAxis3", kAxes[2]}};
    for (const auto& [prefix, vector] : vectors)
      for (int k = 0; k < 3; ++k)
        children.push_back(node(prefix + "XYZ"[k], Number(vector[static_cast<std::size_t>(k)])));
    for (std::size_t i = 0; i < children.size(); ++i) text += std::string(i == 0 ? "" : ",") + "\n  " + children[i];
    text += "\n ]}";
  }
  return text + "\n]}\n";
}

}  // namespace

void WriteWallSample(const fs::path& footing3d, const fs::path& target) {
  const fs::path sourceData = footing3d / "footing3d.v3ddat";
  const fs::path data = target / "wall3d.v3ddat";
  fs::create_directories(target);
  fs::remove_all(data);
  fs::create_directories(data);
  WriteText(target / "wall3d.v3d", RetitledProjectInformation(ReadText(footing3d / "footing3d.v3d")));
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(sourceData)) names.push_back(entry.path().filename());
  for (const fs::path& name : names) {
    const std::string file = name.string();
    const fs::path from = sourceData / name, to = data / name;
    if (file == "data.v3d" || file == "data.opi") {
      WriteText(to, RetitledProjectInformation(ReadText(from)));
    } else if (file == "data.zms") {
      RewriteBlockFile(from, to, AddWallToMesh);
    } else if (NumberedFile(file, "data.")) {
      const int stepNumber = std::stoi(file.substr(5));
      RewriteBlockFile(from, to, [stepNumber](files::TBinaryFile& step) { AddWallToStep(step, stepNumber); });
    } else if (NumberedFile(file, "data.l")) {
      // The load file of a phase tells the plates' activity in it.
      const int phase = std::stoi(file.substr(6));
      RewriteBlockFile(from, to, [phase](files::TBinaryFile& load) {
        AddIntegers(load, "FSPLATS", PlateActivity(phase >= kWallPhase));
      });
    } else {
      WriteText(to, ReadText(from));
    }
  }
  WriteText(data / "data.centerlines", CylinderDefinitions());
}

}  // namespace vrk::results::wall3d_sample
