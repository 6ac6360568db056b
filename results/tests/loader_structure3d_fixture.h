#pragma once
// A small 3D model with in-memory step, load and water files for the tests
// of the structure readers of a 3D step: the tests add nodes, structures and
// blocks, run one reader and look at the model and the messages.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "model/definitions/data_model_texts.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/base_result_loader.h"
#include "results/loaders/result3d_structure_reader.h"

namespace vrk::results::structure3d_test {

// A result loader that only holds files and errors for the readers.
class TStructureTestLoader : public TBaseResultLoader {
 public:
  using TBaseResultLoader::TBaseResultLoader;
  int GetCoordinateCount() const override { return 3; }
  std::unique_ptr<files::TBinaryFile> Water = std::make_unique<files::TBinaryFile>();
};

inline void PutDoubles(files::TBinaryFile& file, std::string_view name, std::initializer_list<double> values) {
  auto& block = static_cast<files::TDoubleBlock&>(file.GetOrCreateDataBlock(name, files::btDouble, true));
  for (double v : values) block.Add(v);
}
inline void PutDoubles(files::TBinaryFile& file, std::string_view name, const std::vector<double>& values) {
  auto& block = static_cast<files::TDoubleBlock&>(file.GetOrCreateDataBlock(name, files::btDouble, true));
  for (double v : values) block.Add(v);
}
inline void PutIntegers(files::TBinaryFile& file, std::string_view name, std::initializer_list<std::int32_t> values) {
  auto& block = static_cast<files::TIntegerBlock&>(file.GetOrCreateDataBlock(name, files::btInteger, true));
  for (std::int32_t v : values) block.Add(v);
}

// 0, 1, ..., count - 1: every value tells its own position.
inline std::vector<double> Ramp(int count) {
  std::vector<double> values(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = i;
  return values;
}

class Structure3DReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model::InitializeDataModelTexts();
    FModel = std::make_unique<TDataModel>(nullptr, nullptr);
    FModel->SetIs3D(true);
    FModel->SetCallType(model::TCallType::CalculationResults);
    FModel->GenInfo().NrSideNodes = 3;
    FLoader = std::make_unique<TStructureTestLoader>(*FModel);
    FLoader->SetStepFile(std::make_unique<files::TBinaryFile>());
    FLoader->SetLoadFile(std::make_unique<files::TBinaryFile>());
    FReader = std::make_unique<TResult3DStructureReader>(*FLoader, [this] { return FLoader->Water.get(); });
  }

  // Nodes 1 .. count at (i, 2i, 3i).
  void AddNodes(int count) {
    for (int i = 1; i <= count; ++i) FModel->Nodes().Add(i, 2.0 * i, 3.0 * i);
    FModel->GenInfo().NrNodes = FModel->Nodes().Count();
  }

  template <class T, class... Args>
  T* Add(std::initializer_list<int> nodeIDs, Args... args) {
    auto structure = std::make_unique<T>(args...);
    structure->SetNrNodes(static_cast<int>(nodeIDs.size()));
    int i = 0;
    for (int id : nodeIDs) structure->SetNode(i++, FModel->Nodes().Get(id));
    return static_cast<T*>(FModel->StructureList().Add(std::move(structure)));
  }

  // The per-type lists and one empty record per node and stress point, as
  // the loader has them before the result readers run.
  void Prepare() {
    FModel->FillStructureTypeList();
    FModel->StructureList().CreateForces();
  }

  files::TBinaryFile& Step() { return *FLoader->StepFile(); }
  files::TBinaryFile& Load() { return *FLoader->LoadFile(); }
  files::TBinaryFile& Water() { return *FLoader->Water; }
  const std::vector<std::string>& Errors() const { return FLoader->Errors().Lines(); }
  // A fresh empty step (load) file and no messages.
  void NewStepFile() {
    FLoader->Errors().Clear();
    FLoader->SetStepFile(std::make_unique<files::TBinaryFile>());
  }
  void NewLoadFile() {
    FLoader->Errors().Clear();
    FLoader->SetLoadFile(std::make_unique<files::TBinaryFile>());
  }

  std::unique_ptr<TDataModel> FModel;
  std::unique_ptr<TStructureTestLoader> FLoader;
  std::unique_ptr<TResult3DStructureReader> FReader;
};

}  // namespace vrk::results::structure3d_test
