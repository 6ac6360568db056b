#pragma once
// Views and view data for tests of the view list and the view factory: each
// writes what is done to it into a shared log.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "views/mdi_view_base.h"
#include "visualization/tests/view_data_fake.h"

namespace vrk::views::test_fakes {

// A view data that writes its end into the shared log.
class TLoggedViewData : public visualization::test_fakes::TFakeViewData {
 public:
  TLoggedViewData(std::string name, std::vector<std::string>& log)
      : TFakeViewData(nullptr), FName(std::move(name)), FLog(log) {}
  ~TLoggedViewData() override { FLog.push_back("free data " + FName); }
  std::string FName;
  std::vector<std::string>& FLog;
};

// A view of a chosen kind that writes what the list calls into the log.
class TLoggedView : public TMDIViewBase {
 public:
  enum TKind { kTable, kPlot, kModel, kCrossSection };
  TLoggedView(std::string name, TKind kind, std::vector<std::string>& log, bool withProject = true)
      : TMDIViewBase(std::make_unique<TLoggedViewData>(name, log),
                     // A stand-in address: the view only asks whether it has a project.
                     withProject ? reinterpret_cast<visualization::IVisualizationProject*>(&log) : nullptr),
        FName(std::move(name)),
        FKind(kind),
        FLog(log) {}
  ~TLoggedView() override { FLog.push_back("free view " + FName); }
  std::string GetDescription() const override { return FName; }
  bool IsPlotView() const override { return FKind != kTable; }
  bool IsModelView() const override { return FKind == kModel; }
  int CrossSectionNumber() const override { return FKind == kCrossSection ? FCrossSectionNumber : -1; }
  bool IsPrinting() const override { return FPrinting; }
  void ReInitializeDisplay() override { FLog.push_back("reinitialise " + FName); }
  void UnitsChanged(const runtime::units::TUnitConverter&, const runtime::units::TUnitConverter&) override {
    FLog.push_back("units " + FName);
  }
  void DeactivateForm() override { FLog.push_back("deactivate " + FName); }
  void RemoveCrossSectionPlane() override { FLog.push_back("drop plane " + FName); }
  void Close() override {
    if (FThrowOnClose) throw std::runtime_error("close failed");
    TMDIViewBase::Close();
  }

  std::string FName;
  TKind FKind;
  std::vector<std::string>& FLog;
  int FCrossSectionNumber = -1;
  bool FPrinting = false;
  bool FThrowOnClose = false;
};

}  // namespace vrk::views::test_fakes
