#include "results/tests/wall3d_sample_writer.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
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

void AddWallToStep(files::TBinaryFile& step, int stepNumber) {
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
    } else if (file.size() == 8 && file.starts_with("data.") && std::isdigit(static_cast<unsigned char>(file[5])) &&
               std::isdigit(static_cast<unsigned char>(file[6])) && std::isdigit(static_cast<unsigned char>(file[7]))) {
      const int stepNumber = std::stoi(file.substr(5));
      RewriteBlockFile(from, to, [stepNumber](files::TBinaryFile& step) { AddWallToStep(step, stepNumber); });
    } else {
      WriteText(to, ReadText(from));
    }
  }
}

}  // namespace vrk::results::wall3d_sample
