/*
 * Gives the view of the structures along a cross section the commands to move that section and
 * show its definition, on top of the structures form. The constructor finds the menu items once
 * and keeps them, and AdjustCrossSectionMenus shows or hides them after the base form has adjusted
 * its own. Menu items and keys both lead to MoveCrossSection, which lets the view data do the
 * move, redraws and then tells the project's views. The view data must be of the cross-section
 * structures class throughout, since it is fetched by a reference cast that throws otherwise.
 */
#include "views/gui/frm_visualization_cs_structures.h"

#include <QAction>
#include <QMenu>

#include "results/crosssections/mesh_cross_section.h"
#include "runtime/translation.h"
#include "views/output_view_list.h"
#include "views/view_factory.h"
#include "visualization/display_manager_structures.h"

namespace vrk::views::gui {

// Takes the length unit from the project straight away, so the definition dialogs have it without
// the program setting it. Any of the menu items kept here may be null, which the code below tests
// before each use.
TFormVisualizationCSStructures::TFormVisualizationCSStructures(
    std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
    const TViewModeContext& modes, QWidget* parent)
    : TFrmVisualizationStructures(std::move(data), project, modes, parent) {
  setObjectName("FormVisualizationCSStructures");
  LengthUnit = CSStructureData().Project().UnitTypeText(model::utDistance);
  // The section's items are the model window's own: the moves end the View
  // menu, the height and points are in the Geometry menu.
  FMoveCrossSectionUp = StructureMenuItem("mnuMoveCrossSectionUp");
  FMoveCrossSectionDown = StructureMenuItem("mnuMoveCrossSectionDown");
  FCrossSectionHeight = StructureMenuItem("mnuCrossSectionHeight");
  FCrossSectionPoints = StructureMenuItem("mnuCrossSectionPoints");
  FCrossSectionSeparator = StructureMenuItem("sepCrossSection");
  const auto connectItem = [this](QAction* action, auto handler) {
    if (action != nullptr) connect(action, &QAction::triggered, this, handler);
  };
  connectItem(FMoveCrossSectionUp, [this] { MoveCrossSection(0.01); });
  connectItem(FMoveCrossSectionDown, [this] { MoveCrossSection(-0.01); });
  connectItem(FCrossSectionHeight, [this] { ShowDefinition(); });
  connectItem(FCrossSectionPoints, [this] { ShowDefinition(); });
  // The item pointers must be filled by now. Virtual calls made in the base constructor could not
  // reach this class's AdjustFormMenus, so its part is done here.
  AdjustCrossSectionMenus();
}

// Throws std::bad_cast if the data is of another class, which is why the callers have no null
// test.
visualization::TVisualizationDataCSStructures& TFormVisualizationCSStructures::CSStructureData() const {
  return dynamic_cast<visualization::TVisualizationDataCSStructures&>(StructureData());
}

std::string TFormVisualizationCSStructures::GetDescription() const {
  const std::string id = CSStructureData().CrossSectionData().IDText();
  return runtime::TranslateUiText("Cross section structures") + " " + id + "-" + id + "*";
}

// Has no -1 for missing data as the cross-section view has, because here the data is a
// precondition.
int TFormVisualizationCSStructures::CrossSectionNumber() const {
  return CSStructureData().CrossSectionData().CrossSectionNumber();
}

// Searches only the two moves, the height and the points. Any other name gives null, even that of
// an item found elsewhere in the menus.
QAction* TFormVisualizationCSStructures::CrossSectionMenuItem(const QString& name) const {
  for (QAction* action : {FMoveCrossSectionUp, FMoveCrossSectionDown, FCrossSectionHeight, FCrossSectionPoints})
    if (action != nullptr && action->objectName() == name) return action;
  return nullptr;
}

// Read from the section's own points on each call; both the menus and ShowDefinition go by it, so
// the visible entry and the dialog it opens agree.
model::TCrossSectionType TFormVisualizationCSStructures::DefinitionKind() const {
  return CSStructureData().CrossSectionData().GetCSPoints().CSType;
}

// The order matters: the base goes first so that the choices of this view have the last word.
void TFormVisualizationCSStructures::AdjustFormMenus() {
  TFrmVisualizationStructures::AdjustFormMenus();
  AdjustCrossSectionMenus();
}

// Can be called again at any time, as it sets each state outright and does not build on the one
// before.
void TFormVisualizationCSStructures::AdjustCrossSectionMenus() {
  for (QAction* action : {FMoveCrossSectionUp, FMoveCrossSectionDown})
    if (action != nullptr) {
      action->setVisible(true);
      action->setEnabled(true);
    }
  if (FCrossSectionSeparator != nullptr) FCrossSectionSeparator->setVisible(true);
  // The curves of the cut structures along the section, while the program
  // gives the view them (OnCrossSectionCurves), whatever the structures'
  // kinds.
  if (QAction* curves = StructureMenuItem("mnuCSCurve")) {
    // The casts are needed because std::function converts to bool only explicitly. The test is
    // made on each adjustment, so the entry follows a callback set later when the menus are next
    // adjusted.
    curves->setVisible(static_cast<bool>(OnCrossSectionCurves));
    curves->setEnabled(static_cast<bool>(OnCrossSectionCurves));
  }
  // What a view along a section does not offer: the picks for curves (a
  // cut point is no curve point), other sections, the filters and the
  // labels of the model. "Table" is there while the program gives the view
  // its table (OnTableClick).
  for (const char* name :
       {"mnuUseinCurves", "mnuCreateChart", "mnuCrosssectionStructures", "mnuFilter", "mnuShowWholeStructures",
        "mnuShowStructureonCrossSection", "mnuForces", "mnuDisplayFixities", "mnuDisplayElementNumbers",
        "mnuDisplayMaterialSetNumbers", "mnuDisplayStructureMaterialSetNumbers", "mnuDisplayGroupClusters",
        "mnuMainStresses", "mnuDisplayElementDeformationContours", "mnuDisplayElementContours", "mnuCrossSection",
        "mnuFreeCrossSection", "mnuHorizontalCrossSection"})
    if (QAction* action = StructureMenuItem(name)) {
      action->setVisible(false);
      action->setEnabled(false);
    }
  // Exactly one of the two entries is visible at a time: height for a horizontal section, points
  // for every other kind.
  const bool horizontal = DefinitionKind() == model::cstHorizontal;
  if (FCrossSectionHeight != nullptr) {
    FCrossSectionHeight->setVisible(horizontal);
    FCrossSectionHeight->setEnabled(horizontal);
  }
  if (FCrossSectionPoints != nullptr) {
    FCrossSectionPoints->setVisible(!horizontal);
    FCrossSectionPoints->setEnabled(!horizontal);
  }
}

// The two curve entries are hidden anew after the base has prepared the pop-up, whatever state it
// left them in.
void TFormVisualizationCSStructures::OnPopupMenuPopup(const QPoint& clientPoint) {
  TFrmVisualizationStructures::OnPopupMenuPopup(clientPoint);
  for (const char* name : {"mnuUseinCurves", "mnuCreateChart"})
    if (QAction* action = StructureMenuItem(name)) {
      action->setVisible(false);
      action->setEnabled(false);
    }
}

// Passes the fraction on as it is: 0.01 is not multiplied by the mesh diagonal here, as the
// cross-section view does with its own section. The scan line goes off before the move and the
// redraw follows it.
void TFormVisualizationCSStructures::MoveCrossSection(double fraction) {
  visualization::TVisualizationDataCSStructures& data = CSStructureData();
  data.DisplayManager().SetScanLineType(visualization::TScanLineType::sltOFF);
  data.MoveCrossSection(fraction);
  Invalidate(true);
  RefreshPanels();
  // Comes last, so that the observers are called when the section has moved and this view has been
  // invalidated. Without a project manager or with another kind of list nobody is told.
  if (ProjectManager() != nullptr)
    if (const auto* views = dynamic_cast<const TOutputViewList*>(ProjectManager()->ViewList()))
      const_cast<TOutputViewList*>(views)->CrossSectionObserver().NotifyObservers();
}

// Uses the same keys and steps as the cross-section view. Ctrl+Shift with minus gives 0.001, then
// -0.001. Where no step results, even -0.0 compares equal to 0, so a minus without Ctrl goes on to
// the structures form.
bool TFormVisualizationCSStructures::FormKeyDown(int key, plot::TShiftState shift) {
  double step = 0;
  if (shift == plot::ssCtrl)
    step = 0.01;
  else if (shift == (plot::ssCtrl | plot::ssShift))
    step = 0.001;
  switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_BracketRight: break;
    case Qt::Key_Minus:
    case Qt::Key_BracketLeft: step = -step; break;
    default: step = 0; break;
  }
  if (step != 0) {
    MoveCrossSection(step);
    return true;
  }
  return TFrmVisualizationStructures::FormKeyDown(key, shift);
}

// Builds a new dialog on each call and fills it with the section's present values; a later move
// does not reach a dialog that is already open.
void TFormVisualizationCSStructures::ShowDefinition() {
  visualization::TVisualizationDataCSStructures& data = CSStructureData();
  const results::TBaseCrossSection& section = data.CrossSectionData();
  TFrmCrossSectionDefinition* form = nullptr;
  switch (DefinitionKind()) {
    case model::cstHorizontal: {
      auto* height = new TFrmCrossSectionHeight(this);
      height->SetHeight(section.HeightValue());
      form = height;
      break;
    }
    case model::cstVertical:
    case model::cst2D: {
      auto* points = new TFrmCrossSectionPoints(this);
      points->SetIs3D(data.Is3D());
      points->SetPoint1(section.P1().X, section.P1().Y);
      points->SetPoint2(section.P2().X, section.P2().Y);
      points->SetCrossSectionLabelID(section.IDText());
      form = points;
      break;
    }
    case model::cst3DLine:
    case model::cstFree: {
      // Three points for a free section, two for a 3D line, whose P3 is put in the array but never
      // passed on.
      const int count = DefinitionKind() == model::cstFree ? 3 : 2;
      TFrmCrossSectionNPoints* points =
          count == 3 ? static_cast<TFrmCrossSectionNPoints*>(new TFrmCrossSectionThreePoints(this))
                     : new TFrmCrossSectionTwoPoints(this);
      const geometry::TVrkPointRec values[] = {section.P1(), section.P2(), section.P3()};
      for (int i = 0; i < count; ++i) points->SetPoint(i, values[i]);
      points->SetCrossSectionLabelID(section.IDText());
      form = points;
      break;
    }
    // A kind without a definition dialog opens nothing and leaves FDefinitionForm as it was.
    default: return;
  }
  form->SetEditable(false);
  form->SetUnit(LengthUnit);
  // Refers to the newest dialog only. Ownership is with the window as Qt parent, and the QPointer
  // becomes null once the dialog is deleted.
  FDefinitionForm = form;
  form->show();
}

// The creator registered here must read all it needs from the view data before the form takes it
// over, as the unique_ptr is empty after the move.
void RegisterCSStructuresViewForm() {
  TViewFactory::RegisterViewCreator<visualization::TVisualizationDataCSStructures>(
      [](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
         int crossSectionNumber) -> std::unique_ptr<TMDIViewBase> {
        auto& view = dynamic_cast<visualization::TVisualizationDataCSStructures&>(*data);
        // Only numbers from 0 up replace the one the section carries.
        if (crossSectionNumber >= 0) view.CrossSectionData().SetCrossSectionNumber(crossSectionNumber);
        TViewModeContext modes;
        modes.Set = TViewModeSet::vmsStructures;
        modes.Is3D = view.Is3D();
        modes.CallType = static_cast<int>(view.Project().DisplayProjectData().CallType);
        // Decided once from the kinds of structure in the data, when the view is made.
        modes.ShowsPlanarStructures = visualization::HasSurfaceComponent(view.StructureTypes());
        // The plot data and camera belong to the view data, which the form owns after the move, so
        // the references handed to SetRenderData still point to living objects.
        plot::TPlotData& plotData = view.PlotData();
        plot::TPlotWorld& camera = view.PlotWorld();
        auto form = std::make_unique<TFormVisualizationCSStructures>(std::move(data), project, modes);
        form->SetRenderData(nullptr, &plotData, &camera);
        return form;
      },
      true);
}

}  // namespace vrk::views::gui
