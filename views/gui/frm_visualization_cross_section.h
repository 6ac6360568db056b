#pragma once
// The window of a cross-section view: the model view form around the view
// data of a cross section (visualization_data_cross_section.h), with the
// commands that act on the section and the menus trimmed to what a section
// offers.
//
// "View" adds "Show equivalent forces" (geometry flag 87, enabled only
// while the shown quantity has an equivalent force), "Move cross section
// forward" and "backward" (1 % of the mesh diagonal) and "CS options" (the
// manipulation form with its location track bar). Ctrl with plus, equals,
// closing bracket or keypad plus moves the section forward by 1 %,
// Ctrl+Shift by 0.1 %; minus, opening bracket or keypad minus backward.
// A move to where the section cuts no soil is undone. "Show structure on
// cross section" (flag 68) and "Show whole structures" (69) exclude each
// other. "Cross section height" (horizontal sections) and "Cross section
// points" (the others) show the definition read-only. Plane sections offer
// "Local axes" (flag 62, the section's axes at the middle of its plane) and
// "&Element contours" (flag 61, the outlines of the cut polygons). Line
// sections offer "Cross section curves" (the shown quantity along the
// section, one curve per chosen step) while the program handles it
// (OnCrossSectionCurves). Every
// change of the section tells the project's views, whose model views
// redraw its trace.

#include <QPointer>
#include <functional>
#include <memory>

#include "views/gui/cross_section_dialogs.h"
#include "views/gui/frm_visualization.h"

namespace vrk::visualization {
class TVisualizationDataCrossSection;
}

namespace vrk::views::gui {

class TFrmVisualizationCrossSection : public TFrmVisualizationModel {
  Q_OBJECT

 public:
  TFrmVisualizationCrossSection(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                visualization::IVisualizationProject* project, const TViewModeContext& modes,
                                QWidget* parent = nullptr);

  bool IsModelView() const override { return false; }
  // "Cross section A-A*" with the section's letter.
  std::string GetDescription() const override;
  // The section's number (its letter A, B, ...).
  int CrossSectionNumber() const override;
  visualization::TVisualizationDataCrossSection* CrossSectionData() const;
  // The view-type picture: 17 horizontal, 12 vertical, 18 free, 29 2D line,
  // 30 3D line.
  int ViewTypeImage() const;

  // Moves the section by "fraction" times the mesh diagonal along its
  // normal; undone when the section then cuts no soil element.
  void MoveCrossSection(double fraction);
  // The options dialog changed the section.
  void CrossSectionOptionsChanged();
  TCrossectionManipulationForm* ManipulationForm() const { return FCrossectionManipulationForm; }
  // The definition form last opened ("Cross section height" or "points").
  TFrmCrossSectionDefinition* DefinitionForm() const { return FDefinitionForm; }
  void ShowDefinition();
  void ShowOptions();
  // The length unit the definition forms show.
  std::string LengthUnit;
  // "Cross section curves" of a line section; the entry is hidden without
  // it.
  std::function<void()> OnCrossSectionCurves;
  // The options dialog is hidden while another view is active and comes
  // back with this one.
  void FormActivate() override;
  void FormDeactivate() override;
  // The model view's pop-up without the curve entries (a section's points
  // are not curve points); "Cross section structures" while it is offered.
  void OnPopupMenuPopup(const QPoint& clientPoint) override;
  // Opens a view of the selected structures along this section (set by the
  // program; "Cross section structures" is offered only while it is set).
  std::function<void()> OnCrossSectionStructures;
  // Whether the section offers the structures view of the selection: a
  // horizontal, vertical or free section with plates, interfaces or
  // geogrids selected.
  bool OffersCrossSectionStructures() const;
  QAction* CrossSectionStructuresItem() const { return FCrossSectionStructuresItem; }

 protected:
  bool FormKeyDown(int key, plot::TShiftState shift) override;
  void AdjustOwnMenus(TMenuState& state) override;
  void ShowReport(const reports::TReportInformation& report, int stateParameterIndex) override;

 private:
  // The view data anew (the section is cut again), the menus after it, and
  // the project's views told.
  void Rebuild();
  void NotifyCrossSectionsChanged();
  void ToggleFlag(int flag, int excluded);
  void UpdateChecks();

  QPointer<TCrossectionManipulationForm> FCrossectionManipulationForm;
  QAction* FCrossSectionStructuresItem = nullptr;
  QPointer<TFrmCrossSectionDefinition> FDefinitionForm;
  bool FRestoreOptions = false;
};

// Registers the cross-section view form as the view of cross-section view
// data with the view factory, ahead of the model view form (cross-section
// view data is model view data too), as a kind that needs a cross-section
// number; the program calls it once at start-up.
void RegisterCrossSectionViewForm();

}  // namespace vrk::views::gui
