#pragma once
// A result loader for the 2D structure reader in the tests: step, load and
// water files built in memory over a data model with its own lifetime, and
// the reader wired to them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/base_result_loader.h"
#include "results/loaders/result2d_structure_reader.h"

namespace vrk::results::testing {

// The data model comes first so that it outlives the loader built on it.
struct TStructureReaderModelHolder {
  TStructureReaderModelHolder() : Model(std::make_unique<TDataModel>(nullptr, nullptr)) {
    Model->SetCallType(model::TCallType::CalculationResults);
  }
  std::unique_ptr<TDataModel> Model;
};

class TStructureReaderHost : private TStructureReaderModelHolder, public TBaseResultLoader {
 public:
  TStructureReaderHost() : TBaseResultLoader(*Model) {}
  int GetCoordinateCount() const override { return 2; }

  // Opens an empty step (load, water) file in memory.
  files::TBinaryFile& OpenStep() {
    SetStepFile(std::make_unique<files::TBinaryFile>());
    return *StepFile();
  }
  files::TBinaryFile& OpenLoad() {
    SetLoadFile(std::make_unique<files::TBinaryFile>());
    return *LoadFile();
  }
  files::TBinaryFile& OpenWater() {
    Water = std::make_unique<files::TBinaryFile>();
    return *Water;
  }
  void CloseAll() {
    SetStepFile(nullptr);
    SetLoadFile(nullptr);
    Water.reset();
  }
  // The messages, one a line.
  std::string Messages() const {
    std::string text;
    for (const std::string& line : Errors().Lines()) text += line + "\n";
    return text;
  }

  static void PutDoubles(files::TBinaryFile& file, std::string_view name, const std::vector<double>& values) {
    auto& block = dynamic_cast<files::TDoubleBlock&>(file.GetOrCreateDataBlock(name, files::btDouble, true));
    block.CopyValuesFromBuffer(values.data(), static_cast<int>(values.size()), -1);
  }
  static void PutIntegers(files::TBinaryFile& file, std::string_view name, const std::vector<std::int32_t>& values) {
    auto& block = dynamic_cast<files::TIntegerBlock&>(file.GetOrCreateDataBlock(name, files::btInteger, true));
    block.CopyValuesFromBuffer(values.data(), static_cast<int>(values.size()), -1);
  }

  std::unique_ptr<files::TBinaryFile> Water;
  bool F2DXFormat = false;
  TResult2DStructureReader Reader{*this, [this] { return Water.get(); }, [this] { return F2DXFormat; }};
};

}  // namespace vrk::results::testing
