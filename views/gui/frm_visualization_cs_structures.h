#pragma once
// The window of a cross-section structure view (TFormVisualizationCSStructures):
// the structure view window (frm_visualization_structures.h) around the view
// data of structures along a section (visualization_data_cs_structures.h).
//
// "View" offers "Move cross section forward" and "Move cross section
// backward" (1 % of the mesh diagonal) and "Geometry", by the section's
// kind, "Cross section height" (horizontal sections) or "Cross section
// points" (the others, by the kind the section was defined as), which show
// the section read-only. Ctrl with plus, equals,
// closing bracket or keypad plus moves the section forward by 1 %,
// Ctrl+Shift by 0.1 %; minus, opening bracket or keypad minus backward; the
// same keys without Ctrl pass on. A move after which the section cuts none
// of the shown structures is taken back. "Table" (menu, pop-up and the
// main window's button) opens the table the program gives the view
// (OnTableClick: the cut structures' values along the section); "Cross
// section curves" (Geometry) the curves of the cut structures' quantity
// along the section over chosen steps, while the program gives the view
// them (OnCrossSectionCurves). The pick-for-curves pop-up items stay
// hidden: a cut point is no curve point.

#include <QPointer>
#include <memory>
#include <string>

#include "views/gui/cross_section_dialogs.h"
#include "views/gui/frm_visualization_structures.h"
#include "visualization/visualization_data_cs_structures.h"

namespace vrk::views::gui {

class TFormVisualizationCSStructures : public TFrmVisualizationStructures {
  Q_OBJECT

 public:
  TFormVisualizationCSStructures(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                 visualization::IVisualizationProject* project, const TViewModeContext& modes,
                                 QWidget* parent = nullptr);

  // "Cross section structures A-A*" with the section's letter.
  std::string GetDescription() const override;
  // The section's number (its letter A, B, ...).
  int CrossSectionNumber() const override;
  visualization::TVisualizationDataCSStructures& CSStructureData() const;

  // Moves the section by "fraction" times the mesh diagonal; taken back
  // when it then cuts none of the shown structures. The project's views are
  // told.
  void MoveCrossSection(double fraction);
  // "Cross section height" or "Cross section points": the section's
  // definition, read-only.
  void ShowDefinition();
  TFrmCrossSectionDefinition* DefinitionForm() const { return FDefinitionForm; }
  // The length unit the definition forms show.
  std::string LengthUnit;
  // The view-type picture of the view menus: 36, the picture of a section's
  // structures, also in 3D.
  int ViewTypeImage() const { return 36; }
  // The section's items of the View and Geometry menus.
  QAction* CrossSectionMenuItem(const QString& name) const;
  // The kind the section was defined as: a free plane that happens to lie
  // horizontal is shown by its three points (it has no height).
  model::TCrossSectionType DefinitionKind() const;
  // The section's items for its kind.
  void AdjustCrossSectionMenus();
  void OnPopupMenuPopup(const QPoint& clientPoint) override;

 protected:
  bool FormKeyDown(int key, plot::TShiftState shift) override;
  // The window's menus for the view's situation, then the section's items.
  void AdjustFormMenus() override;

 private:
  QAction* FMoveCrossSectionUp = nullptr;
  QAction* FMoveCrossSectionDown = nullptr;
  QAction* FCrossSectionHeight = nullptr;
  QAction* FCrossSectionPoints = nullptr;
  QAction* FCrossSectionSeparator = nullptr;
  QPointer<TFrmCrossSectionDefinition> FDefinitionForm;
};

// Registers the window as the view of cross-section structure view data
// with the view factory, ahead of the structure view form (whose view data
// it extends), as a kind that needs a cross-section number; the program
// calls it once at start-up, before RegisterStructuresViewForm.
void RegisterCSStructuresViewForm();

}  // namespace vrk::views::gui
