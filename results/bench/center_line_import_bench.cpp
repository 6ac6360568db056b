// The two imports of centre-line definitions a user waits for, at the sizes
// their bounds allow: a tunnel definition file (the cross-section point
// dialog's import) of N small polylines, written to a file and imported as
// the dialog does, and a project's cylinder definitions (".centerlines") of
// about 32 MB, the largest file read. Both must answer within 5 s on two
// cores: run with `taskset -c 0,1`. Counters: bytes (the file's size),
// items (polylines or cylinders read), s (seconds of the import).

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "objectmodel/storage/persister.h"
#include "results/centerlines/center_line_definitions.h"
#include "results/centerlines/center_line_importer.h"

namespace vrk::results {
namespace {

std::filesystem::path BenchFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("vrk-bench-" + std::to_string(::getpid()) + "-" + name);
}

void BM_TunnelImport(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const std::filesystem::path file = BenchFile("tunnel.otnl");
  {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
      const std::string x = std::to_string(i % 10);
      text += std::string(i > 0 ? "," : "") + R"({"type":"polyline","points":[[)" + x + ",0],[" + x + ",1]]}";
    }
    text += "]";
    std::ofstream(file, std::ios::binary) << text;
  }
  const auto bytes = static_cast<double>(std::filesystem::file_size(file));
  for (auto _ : state) {
    TCenterlineImporter importer;
    const auto start = std::chrono::steady_clock::now();
    const bool read = importer.Import(file.string());
    state.counters["s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!read) state.SkipWithError(importer.ErrorMessage().c_str());
    // Two points and a separator per polyline.
    state.counters["items"] = static_cast<double>(importer.Points().size() / 3);
  }
  state.counters["bytes"] = bytes;
  std::filesystem::remove(file);
}
BENCHMARK(BM_TunnelImport)->Arg(80000)->Arg(780000)->Unit(benchmark::kSecond)->Iterations(1);

// One cylinder entry in the layout of the hierarchic storage's JSON form,
// without blanks: the most cylinders a file of the bound can hold.
std::string CylinderEntry(int number) {
  const std::string n = std::to_string(number);
  std::string entry = R"({"__name":"SFCenterLineCylindricalObject","__attr":{"name":"Pile )" + n +
                      R"("},"__value":[{"__name":"SourceName","__value":"Pile )" + n +
                      R"("},{"__name":"SourceID","__value":"{CC2C856D-EE59-5DCA-865F-)" +
                      std::string(12 - std::min<std::size_t>(12, n.size()), '0') + n.substr(0, 12) + R"(}"})";
  const char* names[] = {"CylOriginX",   "CylOriginY", "CylOriginZ", "CylEndPointX", "CylEndPointY",
                         "CylEndPointZ", "CylAxis1X",  "CylAxis1Y",  "CylAxis1Z",    "CylAxis2X",
                         "CylAxis2Y",    "CylAxis2Z",  "CylAxis3X",  "CylAxis3Y",    "CylAxis3Z"};
  const std::string x = std::to_string(number % 100) + ".25";
  const char* values[] = {x.c_str(), "4.6", "-0.3", x.c_str(), "4.6", "-4.7", "1", "0",
                          "0",       "0",   "1",    "0",       "0",   "0",    "-1"};
  for (int i = 0; i < 15; ++i) entry += std::string(R"(,{"__name":")") + names[i] + R"(","__value":)" + values[i] + "}";
  return entry + "]}";
}

void BM_CylinderImport(benchmark::State& state) {
  constexpr std::size_t kBound = 32U << 20;
  const std::filesystem::path file = BenchFile("data.centerlines");
  int cylinders = 0;
  {
    const std::string head =
        "{\n \"__name\": \"list\",\n \"__attr\": {\n  \"name\": \"Cylinders\"\n },\n \"__value\": [\n";
    const std::string tail = "\n ]\n}\n";
    std::string text = head;
    for (;;) {
      const std::string entry = (cylinders > 0 ? "," : "") + CylinderEntry(cylinders + 1);
      if (text.size() + entry.size() + tail.size() > kBound) break;
      text += entry;
      ++cylinders;
    }
    text += tail;
    std::ofstream(file, std::ios::binary) << text;
  }
  const auto bytes = static_cast<double>(std::filesystem::file_size(file));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const TCylinderDefinitions read = ReadCylinderDefinitions(file.string());
    state.counters["s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!read.Errors.empty()) state.SkipWithError(read.Errors.substr(0, 200).c_str());
    state.counters["items"] = static_cast<double>(read.Cylinders.size());
  }
  state.counters["bytes"] = bytes;
  std::filesystem::remove(file);
}
BENCHMARK(BM_CylinderImport)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace vrk::results
