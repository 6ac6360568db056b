#pragma once
// What the tests of the readers that take values straight from the store's
// buffers share: a bitwise comparison, chains built of given providers, and
// test names for the reference projects they run on.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "model/definitions/contour_type.h"
#include "results/loaders/data_loader.h"
#include "results/store/data_provider.h"
#include "results/store/result_groups.h"
#include "results/tests/data_loader_support.h"

namespace vrk::results::buffer_reader_testing {

// The same bits, or both NaN.
inline bool SameDouble(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

template <class... Providers>
void AddProviders(TRootDataProvider& root) {
  (root.Add<Providers>(), ...);
}

// A reference project at a step of a phase.
using TReaderCase = std::tuple<data_loader_testing::TProjectFiles, int, int>;

// The reference projects at a step with results of every kind.
inline auto ReaderCases() {
  return ::testing::Values(TReaderCase{data_loader_testing::kFooting2D, 2, 1},
                           TReaderCase{data_loader_testing::kFooting2DText, 2, 1},
                           TReaderCase{data_loader_testing::kFooting3D, 3, 2});
}

// Opens the step of the phase in a copy of the project and loads the
// groups of "quantities" as a view asks for them; the loader's problems
// when that fails.
inline ::testing::AssertionResult OpenStep(data_loader_testing::TOpenedProjectCopy& project,
                                           std::unique_ptr<TDataLoader>& loader, int step, int phase,
                                           std::initializer_list<model::TContourType> quantities) {
  loader = project.NewLoader();
  if (!loader->Load(step, phase)) return ::testing::AssertionFailure() << loader->LoadProblems();
  TDataModel& model = *project.Model;
  const TResultGroupSet groups = CreateContourList(std::vector(quantities));
  model.SetLoadedResultGroups(model.LoadedResultGroups() + groups);
  if (!loader->LoadResultGroups(groups)) return ::testing::AssertionFailure() << loader->LoadProblems();
  return ::testing::AssertionSuccess();
}

// The project's name as a test name.
inline std::string ReaderCaseName(const ::testing::TestParamInfo<TReaderCase>& info) {
  std::string name = std::get<0>(info.param).Name;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

}  // namespace vrk::results::buffer_reader_testing
