#include "views/view_factory.h"

#include <stdexcept>

namespace vrk::views {

namespace {

struct TViewCreatorEntry {
  std::function<bool(const visualization::TVisualizationDataBase&)> Matches;
  TViewFactory::TViewCreator Creator;
  bool CrossSection = false;
};

std::vector<TViewCreatorEntry>& ViewCreators() {
  static std::vector<TViewCreatorEntry> creators;
  return creators;
}

}  // namespace

std::optional<TModelViewStart> ModelViewStartFor(model::TCallType callType, bool is3D, bool flowCalculation) {
  using model::TCallType;
  TModelViewStart start;
  switch (static_cast<int>(callType)) {
    case static_cast<int>(TCallType::GeneratedMesh):
    case 9: start.ReportID = kReportConnectivityPlot; return start;
    case static_cast<int>(TCallType::MeshPointSelection):
      start.ReportID = kReportConnectivityPlot;
      start.NodeSelectionOff = true;
      return start;
    case static_cast<int>(TCallType::WaterPreview): start.ReportID = kReportSteadyStatePorePressures; return start;
    case static_cast<int>(TCallType::Preview):
      start.TakeActiveDisplayManager = is3D;
      start.ReportID = is3D ? kReportDeformedMesh : kReportSteadyStatePorePressures;
      return start;
    case static_cast<int>(TCallType::CalculationResults):
    case 10:
    case static_cast<int>(TCallType::PreviewIntermediateResults):
      start.TakeActiveDisplayManager = true;
      start.ReportID = !is3D && flowCalculation ? kReportGroundwaterHead : kReportDeformedMesh;
      return start;
    case static_cast<int>(TCallType::CurveResults): return std::nullopt;
    default: throw std::invalid_argument("Unexpected CallType: " + std::to_string(static_cast<int>(callType)));
  }
}

void TViewFactory::RegisterViewCreator(std::function<bool(const visualization::TVisualizationDataBase&)> matches,
                                       TViewCreator creator, bool crossSection) {
  ViewCreators().push_back({std::move(matches), std::move(creator), crossSection});
}

void TViewFactory::ClearViewCreators() { ViewCreators().clear(); }

std::unique_ptr<TMDIViewBase> TViewFactory::CreateView(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                                       visualization::IVisualizationProject* project,
                                                       int crossSectionNumber) {
  if (data == nullptr) return nullptr;
  for (const TViewCreatorEntry& candidate : ViewCreators())
    if (candidate.Matches(*data)) {
      if (!candidate.Creator) return nullptr;
      return candidate.Creator(std::move(data), project, crossSectionNumber);
    }
  return nullptr;
}

bool TViewFactory::AddFromStoredView(TOutputViewList& list, const TStoredView& storedView, IMainWindowRedraw* redraw) {
  const visualization::TVisualizationDataBase* stored = storedView.VisualizationDataBase();
  if (stored == nullptr) return false;
  TMainWindowRedrawLock lock(redraw);
  const TViewCreatorEntry* entry = nullptr;
  for (const TViewCreatorEntry& candidate : ViewCreators())
    if (candidate.Matches(*stored)) {
      entry = &candidate;
      break;
    }
  if (entry == nullptr || !entry->Creator) return false;
  std::unique_ptr<visualization::TVisualizationDataBase> clone = stored->Clone();
  int number = -1;
  if (entry->CrossSection) {
    number = list.ReserveCrossSectionNumber();
    if (number < 0) return false;
  }
  std::unique_ptr<TMDIViewBase> view;
  try {
    view = entry->Creator(std::move(clone), list.ProjectManager(), number);
  } catch (...) {
    if (number >= 0) list.FreeCrossectionNumber(number);
    throw;
  }
  const bool added = list.AddView(std::move(view));
  if (number >= 0) {
    if (added)
      list.CrossSectionObserver().NotifyObservers();
    else
      list.FreeCrossectionNumber(number);
  }
  return added;
}

}  // namespace vrk::views
