/*
 * Gives a cross-section view its own commands and menus on top of the model view form. Menu clicks
 * and keys end in a few methods that shift the section, change display flags or open dialogs. The
 * section lives in the view data, which CrossSectionData fetches anew on each call and which may
 * be absent, so its callers test for null. A changed section goes through Rebuild first and
 * NotifyCrossSectionsChanged after it, so that the other views hear of it once this one is up to
 * date. RegisterCrossSectionViewForm must have run before the view factory can make this window
 * for cross-section data.
 */
#include "views/gui/frm_visualization_cross_section.h"

#include <QAction>
#include <QMenu>

#include "reports/flag_manager.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"
#include "runtime/translation.h"
#include "views/model_view_menus.h"
#include "views/output_view_list.h"
#include "views/plot_result_type.h"
#include "views/view_factory.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_data_cross_section.h"

namespace vrk::views::gui {

namespace {

// Numbers of geometry flags in the flag manager. None of them may be 0, since ToggleFlag takes 0
// as "no flag to exclude".
constexpr int kFlagEquivalentForces = 87;
constexpr int kFlagStructuresInSection = 68;
constexpr int kFlagWholeStructures = 69;

}  // namespace

// Looks up the menu items by name and connects them for every kind of section; AdjustOwnMenus
// decides later which of them the kind at hand shows. An item that is not found is skipped without
// a message, so a renamed item simply loses its command.
TFrmVisualizationCrossSection::TFrmVisualizationCrossSection(
    std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
    const TViewModeContext& modes, QWidget* parent)
    : TFrmVisualizationModel(std::move(data), project, modes, parent) {
  setObjectName("FrmVisualizationCrossSection");
  const auto connectItem = [this](const char* name, auto handler) {
    if (QAction* action = MenuItem(name)) connect(action, &QAction::triggered, this, handler);
  };
  for (const char* name : {"mnuShowEquivalentForces", "mnuShowStructureonCrossSection", "mnuShowWholeStructures"})
    if (QAction* action = MenuItem(name)) action->setCheckable(true);
  // Equivalent forces exclude no other flag, hence the 0; the two structure items pass each
  // other's flag.
  connectItem("mnuShowEquivalentForces", [this] { ToggleFlag(kFlagEquivalentForces, 0); });
  connectItem("mnuShowStructureonCrossSection", [this] { ToggleFlag(kFlagStructuresInSection, kFlagWholeStructures); });
  connectItem("mnuShowWholeStructures", [this] { ToggleFlag(kFlagWholeStructures, kFlagStructuresInSection); });
  connectItem("mnuMoveCrossSectionUp", [this] { MoveCrossSection(0.01); });
  connectItem("mnuMoveCrossSectionDown", [this] { MoveCrossSection(-0.01); });
  connectItem("mnuCSOptions", [this] { ShowOptions(); });
  // Height and points share one handler because ShowDefinition picks the dialog from the section's
  // type, not from the item clicked.
  connectItem("mnuCrossSectionHeight", [this] { ShowDefinition(); });
  connectItem("mnuCrossSectionPoints", [this] { ShowDefinition(); });
  // The callback is looked up at the click, so it may be set or replaced after the window is made.
  connectItem("mnuCSCurve", [this] {
    if (OnCrossSectionCurves) OnCrossSectionCurves();
  });
  // The pop-up's road to the structures the section cuts.
  FCrossSectionStructuresItem =
      PopupMenu()->addAction(QString::fromStdString(runtime::TranslateUiText("Cross section structures")));
  FCrossSectionStructuresItem->setObjectName("mnuPopupCrosssectionStructures");
  // Stays hidden until OnPopupMenuPopup has checked the selection, which is done each time the
  // pop-up opens.
  FCrossSectionStructuresItem->setVisible(false);
  // Tests the offer again at the click instead of relying on the state the item had when the
  // pop-up opened.
  connect(FCrossSectionStructuresItem, &QAction::triggered, this, [this] {
    if (OnCrossSectionStructures && OffersCrossSectionStructures()) OnCrossSectionStructures();
  });
  UpdateChecks();
  // Belongs in this constructor: while the base constructor ran, a virtual call could not yet
  // reach AdjustOwnMenus of this class. OnCrossSectionCurves is still empty at this point, so the
  // curves entry starts hidden and can appear only when the menus are adjusted after the callback
  // is set.
  AdjustMenuToCurrentView();
}

// One selected plate, interface or geogrid is enough, whatever else is selected with it. Line
// sections, an empty selection and a missing project manager all give false.
bool TFrmVisualizationCrossSection::OffersCrossSectionStructures() const {
  const visualization::TVisualizationDataCrossSection* data = CrossSectionData();
  if (data == nullptr) return false;
  const model::TCrossSectionType type = data->CrossSectionType();
  if (type != model::cstHorizontal && type != model::cstVertical && type != model::cstFree) return false;
  const visualization::TSelectionManager* selection =
      ProjectManager() != nullptr ? ProjectManager()->SelectionManager() : nullptr;
  if (selection == nullptr || selection->GetElementCount() == 0) return false;
  for (const model::TElemSideKind kind : selection->GetSelectedElementTypes())
    if (kind == model::esPlate || kind == model::esInterface || kind == model::esGeoGrid) return true;
  return false;
}

// Gives null when the form has no view data or data of another kind. The const_cast is there
// because VisualizationData is not callable on a const form; the result is writable even when
// asked of a const form.
visualization::TVisualizationDataCrossSection* TFrmVisualizationCrossSection::CrossSectionData() const {
  return dynamic_cast<visualization::TVisualizationDataCrossSection*>(
      const_cast<TFrmVisualizationCrossSection*>(this)->VisualizationData());
}

// Without view data only the translated caption is returned. With the ID text "B" the result ends
// in "B-B*".
std::string TFrmVisualizationCrossSection::GetDescription() const {
  const visualization::TVisualizationDataCrossSection* data = CrossSectionData();
  const std::string caption = runtime::TranslateUiText("Cross section");
  if (data == nullptr) return caption;
  const std::string id = data->CrossSectionData().IDText();
  return caption + " " + id + "-" + id + "*";
}

// Returns -1 without view data, which cannot be mistaken for a section's number, as the view
// creator below takes numbers from 0 up.
int TFrmVisualizationCrossSection::CrossSectionNumber() const {
  const visualization::TVisualizationDataCrossSection* data = CrossSectionData();
  return data != nullptr ? data->CrossSectionData().CrossSectionNumber() : -1;
}

// 0 means no picture of its own: it is returned both without view data and for a type not in the
// list.
int TFrmVisualizationCrossSection::ViewTypeImage() const {
  const visualization::TVisualizationDataCrossSection* data = CrossSectionData();
  if (data == nullptr) return 0;
  switch (data->CrossSectionType()) {
    case model::cstHorizontal: return 17;
    case model::cstVertical: return 12;
    case model::cstFree: return 18;
    case model::cst2D: return 29;
    case model::cst3DLine: return 30;
    default: return 0;
  }
}

// The project hands out its view list as const, while notifying needs a writable one, hence the
// const_cast. A list of another class, or none, ends the call quietly.
void TFrmVisualizationCrossSection::NotifyCrossSectionsChanged() {
  if (ProjectManager() == nullptr) return;
  if (const auto* views = dynamic_cast<const TOutputViewList*>(ProjectManager()->ViewList()))
    const_cast<TOutputViewList*>(views)->CrossSectionObserver().NotifyObservers();
}

// Does not tell the other views; that is left to the callers. A move that is taken back rebuilds
// twice and still notifies only once.
void TFrmVisualizationCrossSection::Rebuild() {
  visualization::TVisualizationDataCrossSection* data = CrossSectionData();
  if (data == nullptr) return;
  data->SetHitPlane();
  // With a handler set, renewing the view data is the handler's task; only without one does the
  // form initialize the data itself.
  if (OnInvalidate)
    OnInvalidate(true);
  else
    data->ReInitialize();
  FPlot->update();
  RefreshPanels();
  // Comes after the data is renewed, because entries such as the equivalent forces are enabled by
  // what the new data holds.
  AdjustMenuToCurrentView();
}

void TFrmVisualizationCrossSection::MoveCrossSection(double fraction) {
  visualization::TVisualizationDataCrossSection* data = CrossSectionData();
  if (data == nullptr) return;
  results::TBaseCrossSection& section = data->CrossSectionData();
  const double d = fraction * section.DataModel().MeshDiag();
  section.Move(d);
  // Switched off ahead of the rebuild, so that no scan line is carried over to the cut at the new
  // place.
  data->DisplayManager().SetScanLineType(visualization::TScanLineType::sltOFF);
  Rebuild();
  const visualization::TVisualizationBase* visualization = data->Visualization();
  if (visualization != nullptr && !visualization->HasCorrectData()) {
    // A section is never left where it cuts nothing.
    section.Move(-d);
    data->DisplayManager().SetScanLineType(visualization::TScanLineType::sltOFF);
    Rebuild();
  }
  // Reached after an undone move too, so the other views are notified whether or not the section
  // ended up elsewhere.
  NotifyCrossSectionsChanged();
}

// Unlike MoveCrossSection this neither moves the section nor takes a move back: the dialog works
// on the section through the pointer given in ShowOptions, and only the view has to follow.
void TFrmVisualizationCrossSection::CrossSectionOptionsChanged() {
  Rebuild();
  NotifyCrossSectionsChanged();
}

// The modifiers set the size of the step, the key its sign or whether there is a step at all. Ctrl
// with the opening bracket gives 0.01, then -0.01; Ctrl with a letter gives 0.01, then 0. The
// modifiers must match exactly, so a plus without Ctrl leaves the step at 0 and the key goes to
// the model view form.
bool TFrmVisualizationCrossSection::FormKeyDown(int key, plot::TShiftState shift) {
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
  return TFrmVisualizationModel::FormKeyDown(key, shift);
}

// Switching a flag on clears the excluded one, but switching it off does not bring the other back.
// Starting from 69, toggling 68 leaves just 68 of the pair, and toggling 68 again leaves neither,
// so the pair may both be off.
void TFrmVisualizationCrossSection::ToggleFlag(int flag, int excluded) {
  auto* data = CrossSectionData();
  reports::TFlagManager* flags = data != nullptr ? data->DisplayManager().FlagManager() : nullptr;
  if (flags == nullptr) return;
  // One change, one redraw: the flags are set as a whole.
  reports::TGeometryFlagSet set = flags->GeometryFlags();
  if (set.Contains(flag)) {
    set.Exclude(flag);
  } else {
    set.Include(flag);
    if (excluded != 0) set.Exclude(excluded);
  }
  flags->SetGeometryFlags(set);
  flags->SetChanged(true);
  // A click has already flipped the checkable item; setting the checks from the flags keeps the
  // menu equal to what is stored, also for the excluded partner.
  UpdateChecks();
  Invalidate(true);
  RefreshPanels();
}

// Reads the checks from the flag manager and unchecks all three items when there is none.
// setChecked does not emit triggered, so no call gets back to ToggleFlag from here.
void TFrmVisualizationCrossSection::UpdateChecks() {
  auto* data = CrossSectionData();
  const reports::TFlagManager* flags = data != nullptr ? data->DisplayManager().FlagManager() : nullptr;
  const std::pair<const char*, int> items[] = {{"mnuShowEquivalentForces", kFlagEquivalentForces},
                                               {"mnuShowStructureonCrossSection", kFlagStructuresInSection},
                                               {"mnuShowWholeStructures", kFlagWholeStructures}};
  for (const auto& [name, flag] : items)
    if (QAction* action = MenuItem(name)) action->setChecked(flags != nullptr && flags->IsGeometryFlagSet(flag));
}

// Works on the menu state that is handed in, from the section's type, the call type and the shown
// quantity. Without view data the type is cstNone, which counts as neither a plane nor a line
// section.
void TFrmVisualizationCrossSection::AdjustOwnMenus(TMenuState& state) {
  const visualization::TVisualizationDataCrossSection* data = CrossSectionData();
  const model::TCrossSectionType type = data != nullptr ? data->CrossSectionType() : model::cstNone;
  // The three types with a cut plane; cst2D and cst3DLine are the line sections.
  const bool plane = type == model::cstHorizontal || type == model::cstVertical || type == model::cstFree;
  // What a section does not offer (or this program does not yet). Its
  // Deformations menu stays: the displacements and strains along the cut.
  for (const char* name : {"mnuMainForces",
                           "mnuMainInterfaceStresses",
                           "mnuCurvesManager",
                           "mnuCrosssectionStructures",
                           "mnuForcesView",
                           "mnuForces",
                           "sepForces",
                           "mnuCreateAnimation",
                           "sepAnimation",
                           "mnuFilter",
                           "mnuShrink",
                           "mnuExpand",
                           "mnuExplode",
                           "mnuImplode",
                           "sepShrink",
                           "mnuCreateChart",
                           "mnuUseinCurves",
                           "mnuDisplayElementDeformationContours",
                           "mnuDisplayElementNumbers",
                           "mnuDisplayClusterNumbers",
                           "mnuClusterSubclusterNumbers",
                           "mnuDisplayMaterialSetNumbers",
                           "mnuDisplayStructureMaterialSetNumbers",
                           "mnuDisplayGroupClusters",
                           "mnuDisplayChainNumbers",
                           "mnuShowSelectionLabels",
                           "mnuDisplayFixities"})
    state.Hide(name);
  // A generated mesh or a preview has no displacements along the cut.
  if (!IsResultsCallType(CallType)) state.Hide("mnuDeformations");
  state.Show("sepCrossSection");
  // The curves along a line.
  if (OnCrossSectionCurves && (type == model::cst2D || type == model::cst3DLine))
    state.Show("mnuCSCurve");
  else
    state.Hide("mnuCSCurve");
  state.Show("mnuShowEquivalentForces");
  state["mnuShowEquivalentForces"].Enabled = data != nullptr && data->EquivalentForces().Present;
  state.Show("mnuMoveCrossSectionUp");
  state.Show("mnuMoveCrossSectionDown");
  // "Local axes" and "&Element contours" (the outlines of the cut
  // polygons) belong to the plane builder; line sections draw neither.
  for (const char* name : {"mnuCSOptions", "mnuShowStructureonCrossSection", "mnuShowWholeStructures",
                           "mnuStructureAxes", "mnuDisplayElementContours"}) {
    if (plane)
      state.Show(name);
    else
      state.Hide(name);
  }
  // Only a horizontal section is defined by a height. Every other type gets the points entry,
  // cstNone included, for which ShowDefinition then opens nothing.
  if (type == model::cstHorizontal) {
    state.Show("mnuCrossSectionHeight");
    state.Hide("mnuCrossSectionPoints");
  } else {
    state.Hide("mnuCrossSectionHeight");
    state.Show("mnuCrossSectionPoints");
  }
  // The 2D model plane has no phreatic level and no frost line of its own
  // here.
  if (type == model::cst2D) {
    state.Hide("mnuDisplayPhreaticLevel");
    state.Hide("mnuDisplayFrostLine");
  }
  // The scan line follows the contour lines of a legend with a range.
  if (data != nullptr) {
    const visualization::TDisplayManager& display = data->DisplayManager();
    const plot::TPlotType plotType = display.PlotType();
    TMenuItemState& scanLine = state["mnuScanLine"];
    // The entry stays in the menu for the other plot types, but disabled and with a reason given.
    scanLine.Enabled = plotType == plot::ptContourLines || plotType == plot::ptColorContourLines;
    if (!scanLine.Enabled) scanLine.DisabledReason = ScanLineDisabledReason();
  }
  UpdateChecks();
}

// Names TFrmVisualization outright, so an override in the direct base TFrmVisualizationModel would
// not be run for this view.
void TFrmVisualizationCrossSection::ShowReport(const reports::TReportInformation& report, int stateParameterIndex) {
  TFrmVisualization::ShowReport(report, stateParameterIndex);
}

// Copies the section's values into a dialog that fits its type and shows it read-only. The dialog
// is not tied to the section, so one that is already open keeps the values it was filled with when
// the section moves.
void TFrmVisualizationCrossSection::ShowDefinition() {
  visualization::TVisualizationDataCrossSection* data = CrossSectionData();
  if (data == nullptr) return;
  const results::TBaseCrossSection& section = data->CrossSectionData();
  TFrmCrossSectionDefinition* form = nullptr;
  switch (data->CrossSectionType()) {
    case model::cstHorizontal: {
      auto* height = new TFrmCrossSectionHeight(this);
      height->SetHeight(section.HeightValue());
      form = height;
      break;
    }
    case model::cstVertical:
    case model::cst2D: {
      auto* points = new TFrmCrossSectionPoints(this);
      points->SetIs3D(data->Is3D());
      points->SetPoint1(section.P1().X, section.P1().Y);
      points->SetPoint2(section.P2().X, section.P2().Y);
      points->SetCrossSectionLabelID(section.IDText());
      form = points;
      break;
    }
    case model::cst3DLine:
    case model::cstFree: {
      // A free section is given by three points, a 3D line by two; for the line the third value in
      // the array below is not used.
      const int count = data->CrossSectionType() == model::cstFree ? 3 : 2;
      // The cast to the shared base gives both branches of the conditional one pointer type.
      TFrmCrossSectionNPoints* points =
          count == 3 ? static_cast<TFrmCrossSectionNPoints*>(new TFrmCrossSectionThreePoints(this))
                     : new TFrmCrossSectionTwoPoints(this);
      const geometry::TVrkPointRec values[] = {section.P1(), section.P2(), section.P3()};
      for (int i = 0; i < count; ++i) points->SetPoint(i, values[i]);
      points->SetCrossSectionLabelID(section.IDText());
      form = points;
      break;
    }
    // Leaves before the common part below, which may therefore count on a form having been made.
    default: return;
  }
  form->SetEditable(false);
  form->SetUnit(LengthUnit);
  // The window is the form's Qt parent and deletes it at the latest with itself; the QPointer
  // turns null when the form goes.
  FDefinitionForm = form;
  form->show();
}

// Keeps one options dialog at most: an older one is deleted before the new one is made, and its
// QPointer is null from then on.
void TFrmVisualizationCrossSection::ShowOptions() {
  visualization::TVisualizationDataCrossSection* data = CrossSectionData();
  if (data == nullptr) return;
  if (FCrossectionManipulationForm) delete FCrossectionManipulationForm.data();
  auto* form = new TCrossectionManipulationForm(this);
  // Hands over the address of the section in the view data, not a copy, so the dialog may not use
  // it after that data is gone.
  form->SetData(&data->CrossSectionData());
  // Set after SetData, so that filling the dialog cannot start a rebuild.
  form->OnChange = [this](TCrossectionManipulationForm&) { CrossSectionOptionsChanged(); };
  FCrossectionManipulationForm = form;
  form->show();
}

// Brings the dialog back only if FormDeactivate had hidden it. The flag is cleared each time, so a
// dialog closed by the user stays closed at the next activation.
void TFrmVisualizationCrossSection::FormActivate() {
  TFrmVisualizationModel::FormActivate();
  if (FRestoreOptions && FCrossectionManipulationForm) FCrossectionManipulationForm->show();
  FRestoreOptions = false;
}

void TFrmVisualizationCrossSection::FormDeactivate() {
  TFrmVisualizationModel::FormDeactivate();
  // Visibility has to be read before the dialog is hidden, or the flag would be false each time.
  FRestoreOptions = FCrossectionManipulationForm && FCrossectionManipulationForm->isVisible();
  if (FRestoreOptions) FCrossectionManipulationForm->hide();
}

// The base runs first and this form's choices go on top of it; the other way round the base could
// show the entries again.
void TFrmVisualizationCrossSection::OnPopupMenuPopup(const QPoint& clientPoint) {
  TFrmVisualizationModel::OnPopupMenuPopup(clientPoint);
  for (QAction* action : PopupMenu()->actions())
    if (action->objectName() == "mnuUseinCurves" || action->objectName() == "mnuCreateChart") {
      action->setVisible(false);
      action->setEnabled(false);
    }
  const bool offered = OnCrossSectionStructures && OffersCrossSectionStructures();
  FCrossSectionStructuresItem->setVisible(offered);
  FCrossSectionStructuresItem->setEnabled(offered);
}

// Registers a creator that the factory runs for each new view. It reads what the form needs to
// know of the section, then hands the view data over to the form.
void RegisterCrossSectionViewForm() {
  TViewFactory::RegisterViewCreator<visualization::TVisualizationDataCrossSection>(
      [](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
         int crossSectionNumber) -> std::unique_ptr<TMDIViewBase> {
        // A cast to a reference: data of another class ends in std::bad_cast, not in a null to be
        // tested.
        auto& section = dynamic_cast<visualization::TVisualizationDataCrossSection&>(*data);
        // A negative number leaves the section with the number it already has.
        if (crossSectionNumber >= 0) section.CrossSectionData().SetCrossSectionNumber(crossSectionNumber);
        TViewModeContext modes;
        modes.Set = TViewModeSet::vmsCrossSection;
        modes.Is3D = section.Is3D();
        modes.CallType = static_cast<int>(section.Project().DisplayProjectData().CallType);
        modes.IsMPM = project != nullptr && project->IsMaterialPointProject();
        modes.CrossSectionHasRuler =
            section.CrossSectionType() == model::cst2D || section.CrossSectionType() == model::cst3DLine;
        // Both references are taken before the data is moved into the form. They stay valid,
        // because moving a unique_ptr passes on ownership and leaves the object where it is.
        plot::TPlotData& plotData = section.PlotData();
        plot::TPlotWorld& camera = section.PlotWorld();
        auto form = std::make_unique<TFrmVisualizationCrossSection>(std::move(data), project, modes);
        form->SetRenderData(nullptr, &plotData, &camera);
        return form;
      },
      true);
}

}  // namespace vrk::views::gui
