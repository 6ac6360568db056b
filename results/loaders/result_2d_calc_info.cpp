// The shared size checks of the 2D step readers and the calculation
// settings and reached values of a step.

#include <charconv>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/text_block.h"
#include "model/definitions/iter_info.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result2d_reader_support.h"
#include "results/loaders/result_2d_loader.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

// A null block gives false without an error, so a caller may pass the result of a lookup that
// found nothing.
bool TResult2DLoader::CheckBlockSize(std::string_view label, files::TNumericalBlock* block, int valuesPerItem,
                                     int itemCount, bool skipEmpty) {
  if (block == nullptr) return false;
  return reader2d::CheckBlockCount(label, block->FullName(), block->Count(), valuesPerItem, itemCount, skipEmpty,
                                   Errors());
}

// Returns true only for a block of exactly the expected count. False without an error means that
// there is no step file or that the block is absent or empty; a wrong size adds an error. Callers
// can therefore just return on false.
template <typename T>
bool TResult2DLoader::GetSizedBlock(std::string_view name, std::int64_t expected, TBlockView<T>& values) {
  if (HasErrors() || !StepFile()) return false;
  if (!Fetch(StepFile(), "XXX", name, values) || !values.HasValues()) return false;
  if (values.Count() == expected) return true;
  AddError(runtime::Format(runtime::TranslateUiText("Invalid block size! %s"), {values.QualifiedName()}));
  return false;
}
// The template body lives in this source file, so the two value types used elsewhere, as by the
// cluster readers, must be instantiated here to link.
template bool TResult2DLoader::GetSizedBlock(std::string_view, std::int64_t, TDblBlockView&);
template bool TResult2DLoader::GetSizedBlock(std::string_view, std::int64_t, TIntBlockView&);

// Fills the objects it is given, so it serves both the data model and a single step result. The
// three values are zeroed before the error test, so a failed load doesn't keep those of an earlier
// step.
void TResult2DLoader::ReadCalculationInfo(model::TCalcInfo& calcInfo, model::TReached& reached, bool stepExtras) {
  if (!StepFile()) return;
  reached.ExtraPol = 0;
  calcInfo.FacPre = 0;
  reached.RelStiff = 0;
  if (HasErrors()) return;
  // FDoubles is a member that the readers below refill in turn, so each must copy its values out
  // before the next one runs. More than three values are accepted and the rest ignored.
  if (Fetch(StepFile(), "XXX", "CALINFO", FDoubles)) {
    if (FDoubles.Count() < 3) {
      AddWrongSize(FDoubles.QualifiedName());
      return;
    }
    reached.ExtraPol = FDoubles.Values()[0];
    calcInfo.FacPre = FDoubles.Values()[1];
    reached.RelStiff = FDoubles.Values()[2];
  }
  if (!stepExtras) return;
  FStructures.ReadMultipliers(calcInfo, reached);
  ReadPseudoStaticAcceleration(reached);
  ReadIterationInfo(calcInfo, reached);
  ReadReachedForces(reached);
}

// Zeroes the components first, so a step without the block reports no acceleration. Exactly three
// values are accepted.
void TResult2DLoader::ReadPseudoStaticAcceleration(model::TReached& reached) {
  reached.PseudoStaticAccelerationX = 0;
  reached.PseudoStaticAccelerationY = 0;
  reached.PseudoStaticAccelerationZ = 0;
  if (!StepFile() || HasErrors()) return;
  if (!Fetch(StepFile(), "XXX", "PSEUDOA", FDoubles)) return;
  if (FDoubles.Count() != 3) {
    AddWrongSize(FDoubles.QualifiedName());
    return;
  }
  reached.PseudoStaticAccelerationX = FDoubles.Values()[0];
  reached.PseudoStaticAccelerationY = FDoubles.Values()[1];
  reached.PseudoStaticAccelerationZ = FDoubles.Values()[2];
}

void TResult2DLoader::ReadIterationInfo(model::TCalcInfo& calcInfo, model::TReached& reached) {
  if (!StepFile() || HasErrors()) return;
  // Cleared before the fetch, so an absent or misshapen block leaves an empty list and not the
  // records of another step.
  calcInfo.IterInfo().clear();
  if (!Fetch(StepFile(), "XXX", "ITERINF", FDoubles)) return;
  constexpr int kColumns = model::TIterInfo::kValueCount;
  if (FDoubles.Count() % kColumns != 0) {
    AddWrongSize(FDoubles.QualifiedName());
    return;
  }
  const std::int64_t n = FDoubles.Count() / kColumns;
  // Stored by column: record i, value j at i + j x n.
  calcInfo.IterInfo().reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    model::TIterInfo info;
    // With 4 records, value 2 of record 1 is at 1 + 2 x 4 = 9.
    for (int j = 0; j < kColumns; ++j) info.Data[static_cast<std::size_t>(j)] = FDoubles.Values()[i + j * n];
    calcInfo.IterInfo().push_back(info);
  }
  // Place n - 1 is value 0 of the last record, so the reached error is that of the final
  // iteration. With no records it keeps its former value.
  if (n > 0) reached.GlobalError = FDoubles.Values()[n - 1];
}

void TResult2DLoader::ReadReachedForces(model::TReached& reached) {
  if (!StepFile()) return;
  reached.ForceX = 0;
  reached.ForceY = 0;
  if (HasErrors()) return;
  if (!Fetch(StepFile(), "XXX", "FORCEXY", FDoubles)) return;
  if (FDoubles.Count() != 2) {
    AddWrongSize(FDoubles.QualifiedName());
    return;
  }
  reached.ForceX = FDoubles.Values()[0];
  reached.ForceY = FDoubles.Values()[1];
}

// The mode is the ninth entry, hence the minimum of 9; IsFlowOnlyStep reads the same entry.
// UpdatedMesh is only ever raised here, so it must be reset elsewhere if the data model is reused.
void TResult2DLoader::ReadCalculationMode() {
  if (!StepFile() || HasErrors()) return;
  if (!Fetch(StepFile(), "XXX", "CALTYPE", FIntegers)) return;
  if (FIntegers.Count() < 9) {
    AddWrongSize(FIntegers.QualifiedName());
    return;
  }
  FDataModel.CalcInfo().SetCalcMode2D(static_cast<model::TCalculationMode>(FIntegers.Values()[8]));
  if (FIntegers.Values()[1] == 1) FDataModel.CalcInfo().UpdatedMesh = true;
}

// The index and the name are an integer and a text block under one name in the load file. If
// either is absent the settings stay as they were; if either doesn't hold exactly one value, only
// the flag is cleared.
void TResult2DLoader::ReadDesignApproach() {
  if (!LoadFile() || HasErrors()) return;
  if (!Fetch(LoadFile(), "LXX", "DSGAPPR", FIntegers)) return;
  auto* text = dynamic_cast<files::TTextBlock*>(LoadFile()->GetByName("DSGAPPR", files::btText));
  if (text == nullptr) return;
  model::TCalcInfo& calcInfo = FDataModel.CalcInfo();
  if (FIntegers.Count() == 1 && text->Count() == 1) {
    calcInfo.DesignApproachIndex = FIntegers.Values()[0];
    calcInfo.DesignApproachName = text->GetStringValue(0);
    calcInfo.HasDesignApproachInfo = true;
  } else {
    calcInfo.HasDesignApproachInfo = false;
  }
}

// Takes both versions from fixed columns of the first header line. Without a carriage return the
// whole header counts as that line, and a line that is too short leaves the matching setting
// alone.
void TResult2DLoader::ReadKernelVersion() {
  if (!StepFile()) return;
  const std::string header = StepHeaderText(*StepFile());
  const std::string line = header.substr(0, header.find('\r'));
  if (line.size() >= 40) {
    // Drops everything up to the first blank after column 38, so "ab 1.2" gives "1.2"; text
    // without a blank is kept whole.
    const std::string rest = line.substr(38);
    const std::size_t blank = rest.find(' ');
    FDataModel.CalcInfo().KernelVersion = blank == std::string::npos ? rest : rest.substr(blank + 1);
  }
  if (line.size() > 8) {
    const std::string from8 = line.substr(7);
    const std::size_t blank = from8.find(' ');
    const std::string number = blank == std::string::npos ? std::string() : from8.substr(0, blank);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole text must parse: "9.1a" counts as 0, as does the empty text left when no blank
    // follows the number. A value of 0 falls below the limit, so an unreadable number marks the
    // project as old.
    if (error != std::errc() || end != number.data() + number.size()) value = 0;
    if (value < 9.09) FDataModel.GenInfo().IsOld2D = true;
  }
}

}  // namespace vrk::results
