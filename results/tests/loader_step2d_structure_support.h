#pragma once
// A host for the 2D structure reader in the tests: step, load and water
// files built in memory, a data model with numbered nodes, and the error
// list the readers write to.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result2d_structure_reader.h"

namespace vrk::results::testing {

class TStructureReaderHost : public IResult2DReaderHost {
 public:
  TStructureReaderHost() : FModel(std::make_unique<TDataModel>(nullptr, nullptr)) {
    FModel->SetCallType(model::TCallType::CalculationResults);
  }

  files::TBinaryFile* StepFile() override { return Step.get(); }
  files::TBinaryFile* LoadFile() override { return Load.get(); }
  files::TBinaryFile* WaterFile() override { return Water.get(); }
  TDataModel& DataModel() override { return *FModel; }
  bool Is2DXFormat() const override { return F2DXFormat; }
  void AddError(const std::string& message) override { Errors.push_back(message); }
  bool HasErrors() const override { return !Errors.empty(); }

  // Opens an empty step (load, water) file.
  files::TBinaryFile& OpenStep() { return Open(Step); }
  files::TBinaryFile& OpenLoad() { return Open(Load); }
  files::TBinaryFile& OpenWater() { return Open(Water); }

  static void PutDoubles(files::TBinaryFile& file, std::string_view name, const std::vector<double>& values) {
    auto& block = dynamic_cast<files::TDoubleBlock&>(file.GetOrCreateDataBlock(name, files::btDouble, true));
    block.CopyValuesFromBuffer(values.data(), static_cast<int>(values.size()), -1);
  }
  static void PutIntegers(files::TBinaryFile& file, std::string_view name, const std::vector<std::int32_t>& values) {
    auto& block = dynamic_cast<files::TIntegerBlock&>(file.GetOrCreateDataBlock(name, files::btInteger, true));
    block.CopyValuesFromBuffer(values.data(), static_cast<int>(values.size()), -1);
  }

  std::unique_ptr<files::TBinaryFile> Step, Load, Water;
  bool F2DXFormat = false;
  std::vector<std::string> Errors;

 private:
  static files::TBinaryFile& Open(std::unique_ptr<files::TBinaryFile>& file) {
    file = std::make_unique<files::TBinaryFile>();
    return *file;
  }
  std::unique_ptr<TDataModel> FModel;
};

}  // namespace vrk::results::testing
