/*
 * Shows structural forces as diagrams along centre lines, in windows for 3D models, for 2D models
 * and for free cross sections. A Forces entry sets the component on the view data, recalculates
 * the centre lines and redraws; lines that are drawn or cleared end in the same redraw, which also
 * updates the curves entry. The 3D and 2D windows share a base class, while the cross-section
 * window extends the general section window and repeats that path over its own data, both with the
 * help of the free functions at the top. Menus depend on the component list and on the callbacks
 * the program installs, so they are adjusted after these are known.
 * RegisterStructuralForcesViewForms connects each kind of view data with its window.
 */
#include "views/gui/frm_visualization_structural_forces.h"

#include <QMenu>
#include <functional>
#include <string>

#include "model/definitions/contour_type_tables.h"
#include "results/centerlines/structural_forces.h"
#include "results/crosssections/mesh_cross_section.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/translation.h"
#include "views/gui/frm_cross_section_point.h"
#include "views/gui/frm_edit_radii.h"
#include "views/gui/frm_soil_structure_forces_options.h"
#include "views/mousemodes/center_line_mode.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/view_factory.h"
#include "visualization/structural_forces_texts.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_data_structural_forces_cross_section.h"
#include "visualization/visualization_structural_forces.h"

namespace vrk::views::gui {

namespace {

// A caption's markup drawn with Unicode: "_" starts a subscript and "^" a
// superscript, each up to "#"; digits and signs take their small forms.
QString FormattedForceCaption(const std::string& caption) {
  // The digits stand in order, so that the distance of a character from '0' is its place in the
  // table.
  static const char16_t kSub[] = u"₀₁₂₃₄₅₆₇₈₉";
  static const char16_t kSuper[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
  QString text;
  int mode = 0;  // 0 plain, 1 sub, 2 super
  for (const char c : caption) {
    if (c == '_' || c == '^') {
      // The markers steer the mode and are not copied. A second marker switches over directly,
      // without "#" in between: "a_1^2#b" becomes "a₁²b".
      mode = c == '_' ? 1 : 2;
    } else if (c == '#') {
      mode = 0;
    } else if (mode != 0 && c >= '0' && c <= '9') {
      // Digits are what is replaced here; a letter or sign inside a subscript falls through to the
      // last branch and is kept as it is.
      text += QChar(mode == 1 ? kSub[c - '0'] : kSuper[c - '0']);
    } else {
      // Reads each byte as one Latin-1 character.
      text += QChar::fromLatin1(c);
    }
  }
  return text;
}

// The image report of the component (the catalogue's default image report
// when none shows it), as the Forces menus name components.
std::string ForceReportDescription(const reports::TReportInformationList& catalogue, model::TContourType type) {
  // The first image report with this main type wins, so the order of the catalogue decides when
  // several show the same component.
  for (int i = 0; i < catalogue.Count(); ++i) {
    const reports::TReportInformation* report = catalogue.Items(i);
    if (report->OutputType() == reports::otImage && report->GetMainContourType() == type) return report->Description();
  }
  const int index = catalogue.IndexOfID(visualization::kConnectivityPlotReport);
  // An empty text is the answer when the default report is not in the catalogue either.
  return index >= 0 ? catalogue.Items(index)->Description() : std::string();
}

// The list index counts from 0 and the entry names from 1: index 0 belongs to
// "mnuStructuralForce1". Setup, lookup and menu adjustment all go through this function, which
// keeps them on the same entry.
QString ForceMenuItemName(int index) { return QString("mnuStructuralForce%1").arg(index + 1); }

// "Cross section curves" draws the force along the view's centre lines:
// without lines it has nothing to draw, and says so while disabled.
std::string CenterLinesCurvesDisabledReason() {
  return runtime::TranslateUiText("No center lines in this view: the mode buttons on the left make them");
}

// Three outcomes: hidden when the program makes no curves, shown but disabled with a reason when
// there are no lines yet, and shown as it is otherwise.
void AdjustCenterLinesCurves(TMenuState& state, bool offered, bool hasLines) {
  if (!offered) {
    state.Hide("mnuCSCurve");
    return;
  }
  state.Show("mnuCSCurve");
  if (hasLines) return;
  TMenuItemState& entry = state["mnuCSCurve"];
  entry.Enabled = false;
  entry.DisabledReason = CenterLinesCurvesDisabledReason();
}

// The entry's state now, for a view whose lines changed since its menus
// were adjusted (lines come from commands, tools and imports alike).
void RefreshCenterLinesCurves(QAction* entry, bool offered, bool hasLines) {
  // Works on the action directly instead of going through a TMenuState, so that a change of the
  // lines does not need all menus adjusted. An entry that is not offered is hidden, and is left
  // alone.
  if (entry == nullptr || !offered) return;
  entry->setEnabled(hasLines);
  // The reason is passed in both cases: the empty text belongs to the enabled entry and replaces a
  // reason given earlier.
  TFrmVisualization::ShowDisabledReason(*entry, hasLines ? std::string() : CenterLinesCurvesDisabledReason());
}

// Calls "refresh" whenever a menu that holds "entry" opens.
void RefreshBeforeMenusShow(QObject& owner, QAction* entry, const std::function<void()>& refresh) {
  if (entry == nullptr) return;
  // Looks up the menus that hold the entry at the time of this call; a menu it is added to later
  // is not connected. With "owner" as the context, Qt ends the connections when the window is
  // destroyed.
  for (QObject* holder : entry->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder)) QObject::connect(menu, &QMenu::aboutToShow, &owner, refresh);
}

// Captions the Forces entry "item" for "type" ("<report description>
// <caption>") and keeps the type in its data.
void CaptionForceMenuItem(QAction& item, const reports::TReportInformationList* catalogue, model::TContourType type) {
  const std::string description = catalogue != nullptr ? ForceReportDescription(*catalogue, type) : std::string();
  // The description is translated, while the symbol behind it comes from the caption table
  // unchanged apart from its markup.
  item.setText(QString::fromStdString(runtime::TranslateUiText(description) + " ") +
               FormattedForceCaption(model::ContourTypeCaptions()[type]));
  // Kept as a plain int, so a reader of the action has to cast it back to TContourType.
  item.setData(static_cast<int>(type));
}

// The floating dialogs stay hidden while the curves are made, also when
// making them raises.
class TFloatingDialogsHidden {
 public:
  // The constructor hides and the destructor restores, so the dialogs come back on each way out of
  // the scope, an exception included. The object keeps a reference, and the view has to outlive
  // it.
  explicit TFloatingDialogsHidden(TFrmVisualization& view) : FView(view) { FView.HideFloatingDialogs(); }
  ~TFloatingDialogsHidden() { FView.RestoreFloatingDialogs(); }
  // A copy would restore the dialogs a second time, and too early.
  TFloatingDialogsHidden(const TFloatingDialogsHidden&) = delete;
  TFloatingDialogsHidden& operator=(const TFloatingDialogsHidden&) = delete;

 private:
  TFrmVisualization& FView;
};

// What the diagrams along centre lines have no use for, in every
// structural-forces view.
void HideWhatDiagramsHaveNoUseFor(TMenuState& state) {
  // Both AdjustOwnMenus methods call this before they show their own entries; an entry that one of
  // them needs in spite of this list has to be shown after the call.
  for (const char* name : {"mnuMainInterfaceStresses",
                           "mnuDeformations",
                           "mnuMainStresses",
                           "mnuCrossSection",
                           "mnuHintbox",
                           "mnuCrossSectionHeight",
                           "mnuCrossSectionPoints",
                           "mnuShowWholeStructures",
                           "mnuShowStructureonCrossSection",
                           "mnuDisplayLoads",
                           "mnuDisplayPrescribedDisplacements",
                           "mnuSelectNodes",
                           "mnuMainCurves",
                           "mnuStresses",
                           "mnuCreateChart",
                           "mnuUseinCurves",
                           "mnuCrosssectionStructures",
                           "mnuDistanceMeasurement",
                           "mnuForcesView",
                           "mnuForces",
                           "mnuCreateAnimation",
                           "sepAnimation"})
    state.Hide(name);
}

}  // namespace

TFrmVisualizationStructuralForces::TFrmVisualizationStructuralForces(
    std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
    const TViewModeContext& modes, QWidget* parent)
    : TFrmVisualizationModel(std::move(data), project, modes, parent, false) {
  setObjectName("FrmVisualizationStructuralForces");
  // The separator and the Lines entry are kept as members because the 2D window hides them while a
  // line is being drawn.
  FLinesSeparator = FPopupMenu->addSeparator();
  FLinesSeparator->setObjectName("N14");
  auto* lines = new QMenu(QString::fromStdString(runtime::TranslateUiText("Lines")), FPopupMenu);
  FLinesMenu = FPopupMenu->addMenu(lines);
  FLinesMenu->setObjectName("mnuLines");
  QAction* clearAll = lines->addAction(QString::fromStdString(runtime::TranslateUiText("Clear all")));
  clearAll->setObjectName("mnuClearAll");
  connect(clearAll, &QAction::triggered, this, [this] { ClearAllCenterLines(); });
  if (QAction* curves = MenuItem("mnuCSCurve")) {
    connect(curves, &QAction::triggered, this, [this] { ShowCenterLinesCurves(); });
    // Lines can change without a call of CenterLinesChanged, so the entry is brought up to date
    // each time one of its menus opens.
    RefreshBeforeMenusShow(*this, curves, [this] { RefreshCenterLinesCurvesEntry(); });
  }
}

// Also false when the view data is of another kind, which lets the callers do without a check of
// their own.
bool TFrmVisualizationStructuralForces::HasCenterLines() const {
  visualization::TVisualizationDataStructuralForces* data = StructuralForcesData();
  return data != nullptr && data->GetCenterLines().Count() > 0;
}

void TFrmVisualizationStructuralForces::RefreshCenterLinesCurvesEntry() {
  RefreshCenterLinesCurves(MenuItem("mnuCSCurve"), static_cast<bool>(OnCenterLinesCurves), HasCenterLines());
}

// The common end of each change to the lines made by this window: redraw first, then enable or
// disable the curves entry for the new number of lines.
void TFrmVisualizationStructuralForces::CenterLinesChanged() {
  Invalidate(true);
  RefreshCenterLinesCurvesEntry();
}

void TFrmVisualizationStructuralForces::ShowCenterLinesCurves() {
  visualization::TVisualizationDataStructuralForces* data = StructuralForcesData();
  // The conditions of the menu entry are checked once more, since the method can be reached
  // without the menu and the entry may lag behind the lines.
  if (!OnCenterLinesCurves || data == nullptr || !HasCenterLines()) return;
  // Has to be a named object: it holds the dialogs hidden until the method ends, which covers the
  // whole call below.
  TFloatingDialogsHidden hidden(*this);
  OnCenterLinesCurves(*this, data->GetCenterLines());
}

visualization::TVisualizationDataStructuralForces* TFrmVisualizationStructuralForces::StructuralForcesData() const {
  return dynamic_cast<visualization::TVisualizationDataStructuralForces*>(VisualizationData());
}

// Called once by each derived constructor with the components of its dimension. A second call
// would connect the entries again, and one click would then update the view twice. Types beyond
// kStructuralForceMenuItems get no entry.
void TFrmVisualizationStructuralForces::SetupForceMenu(const std::vector<model::TContourType>& contourTypes) {
  FForceMenuTypes = contourTypes;
  visualization::TVisualizationDataStructuralForces* data = StructuralForcesData();
  for (int i = 0; i < static_cast<int>(FForceMenuTypes.size()) && i < kStructuralForceMenuItems; ++i) {
    QAction* item = MenuItem(ForceMenuItemName(i));
    if (item == nullptr) continue;
    const model::TContourType type = FForceMenuTypes[static_cast<std::size_t>(i)];
    CaptionForceMenuItem(*item, data != nullptr ? &data->Project().ReportCatalogue() : nullptr, type);
    // The type is captured by value, so the entry keeps its own component independently of the
    // loop and of FForceMenuTypes.
    connect(item, &QAction::triggered, this, [this, type] { UpdateContourType(type); });
  }
  // Comes last because AdjustOwnMenus shows as many entries as FForceMenuTypes has types, and the
  // list was empty until now.
  AdjustFormMenus();
}

// The reverse of SetupForceMenu: finds the place of the type in the list and from it the entry.
// Null means that this window does not offer the component.
QAction* TFrmVisualizationStructuralForces::ForceMenuItem(model::TContourType contourType) const {
  for (std::size_t i = 0; i < FForceMenuTypes.size(); ++i)
    if (FForceMenuTypes[i] == contourType) return MenuItem(ForceMenuItemName(static_cast<int>(i)));
  return nullptr;
}

void TFrmVisualizationStructuralForces::AdjustOwnMenus(TMenuState& state) {
  HideWhatDiagramsHaveNoUseFor(state);
  state.Hide("mnuStructureAxes");
  state.Show("mnuMainForces");
  AdjustCenterLinesCurves(state, static_cast<bool>(OnCenterLinesCurves), HasCenterLines());
  // With five types the entries 1 to 5 are shown and those behind them hidden. Before
  // SetupForceMenu has run the list is empty and all of them are hidden.
  for (int i = 0; i < kStructuralForceMenuItems; ++i) {
    const std::string name = ForceMenuItemName(i).toStdString();
    if (i < static_cast<int>(FForceMenuTypes.size()))
      state.Show(name);
    else
      state.Hide(name);
  }
}

void TFrmVisualizationStructuralForces::UpdateContourType(model::TContourType contourType) {
  visualization::TVisualizationDataStructuralForces* data = StructuralForcesData();
  if (data == nullptr) return;
  // The order matters: the lines are calculated for the component set in the data, so setting it
  // afterwards would leave the old diagram on the screen.
  data->SetContourType(contourType);
  data->GetCenterLines().CalculateCenterlines();
  CenterLinesChanged();
}

// Redraws and updates the curves entry, which is disabled once the lines are gone.
void TFrmVisualizationStructuralForces::ClearAllCenterLines() {
  if (visualization::TVisualizationDataStructuralForces* data = StructuralForcesData()) data->GetCenterLines().Clear();
  CenterLinesChanged();
}

// ---- 3D ----

TFrmVisualizationStructuralForces3D::TFrmVisualizationStructuralForces3D(
    std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
    const TViewModeContext& modes, QWidget* parent)
    : TFrmVisualizationStructuralForces(std::move(data), project, modes, parent) {
  // Replaces the object name that the base constructor has just set; a lookup by name finds the
  // final class.
  setObjectName("FrmVisualizationStructuralForces3D");
  SetupForceMenu(visualization::StructuralForcesMenuContourTypes(true));
}

// ---- 2D ----

TFrmVisualizationSoilStructureForces::TFrmVisualizationSoilStructureForces(
    std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
    const TViewModeContext& modes, QWidget* parent)
    : TFrmVisualizationStructuralForces(std::move(data), project, modes, parent) {
  setObjectName("FrmVisualizationSoilStructureForces");
  SetupForceMenu(visualization::StructuralForcesMenuContourTypes(false));
  // The radii mode works through this window: it finds, highlights and edits segments with the
  // methods further down, and needs to be told which window that is.
  for (int i = 0; i < FManipulatorList.Count(); ++i)
    if (auto* radii = dynamic_cast<TManipulatorEditRadii*>(&FManipulatorList.GetManipulator(i))) radii->SetTarget(this);
  FFinish = FPopupMenu->addAction(QString::fromStdString(runtime::TranslateUiText("&Finish")));
  FFinish->setObjectName("mnuFinish");
  // Hidden from the start; OnPopupMenuPopup decides at each opening whether there is a line to
  // finish.
  FFinish->setVisible(false);
  connect(FFinish, &QAction::triggered, this, [this] {
    // The active mode is looked up at the click, and the cast gives null when it is not the one
    // that draws centre lines.
    if (auto* manual = dynamic_cast<TManipulatorCenterLine*>(&FManipulatorList.ActiveManipulator())) manual->Finish();
  });
  if (QAction* options = MenuItem("mnuSoilStructureForcesOptions"))
    connect(options, &QAction::triggered, this, [this] { ShowOptions(); });
  AdjustFormMenus();
  for (int i = 0; i < FManipulatorList.Count(); ++i)
    if (auto* manual = dynamic_cast<TManipulatorCenterLine*>(&FManipulatorList.GetManipulator(i))) {
      // The mode passes its points as an untyped pointer, which is read here as a
      // TVrkPointRecList. Null means that there are no points to make a line of.
      manual->SetOnFinished(std::make_shared<std::function<void(plot::TManipulatorBase&, void*)>>(
          [this](plot::TManipulatorBase&, void* points) {
            if (points != nullptr) CenterLinePointsFinished(*static_cast<geometry::TVrkPointRecList*>(points));
          }));
      // The dialog is made when the first drawing mode is found, and its buttons act on that mode.
      // Its parent is the window, so Qt deletes it with the window.
      if (FPointDialog == nullptr) {
        FPointDialog = new TFrmCrossSectionPoint(this);
        FPointDialog->OnAbort = [manual] { manual->AbortDrawing(); };
        FPointDialog->OnFinish = [manual] { manual->Finish(); };
        FPointDialog->OnAddPoint = [manual](const geometry::TVrkPointRec& point, bool updateCamera) {
          manual->AddPointFromDialog(point, updateCamera);
        };
      }
      manual->ShowPointDialog = [this] {
        // The unit is set at each showing and not at construction, so a LengthUnit assigned after
        // the window was made still reaches the dialog.
        FPointDialog->SetUnit(QString::fromStdString(LengthUnit));
        if (!FPointDialog->isVisible()) FPointDialog->show();
      };
      manual->HidePointDialog = [this] { FPointDialog->hide(); };
      manual->UpdatePointDialog = [this](int count, const geometry::TVrkPointRec& next) {
        FPointDialog->UpdateCoord(count, next);
      };
    }
}

void TFrmVisualizationSoilStructureForces::AdjustOwnMenus(TMenuState& state) {
  TFrmVisualizationStructuralForces::AdjustOwnMenus(state);
  // The options entry depends on a hidden toggle that is read at each adjustment; after a change
  // of the toggle the menus must be adjusted again for it to show.
  if (runtime::IsHiddenToggleOn(kStructuralForcesAdvancedOptionsToggle))
    state.Show("mnuSoilStructureForcesOptions");
  else
    state.Hide("mnuSoilStructureForcesOptions");
}

void TFrmVisualizationSoilStructureForces::OnPopupMenuPopup(const QPoint& clientPoint) {
  TFrmVisualizationStructuralForces::OnPopupMenuPopup(clientPoint);
  // While a centre line is being drawn, the pop-up trades the Lines entry for "Finish", and
  // "Finish" is offered only once the mode reports the line as valid. The base has already run, so
  // these settings have the last word.
  const auto* manual = dynamic_cast<const TManipulatorCenterLine*>(&FManipulatorList.ActiveManipulator());
  FLinesMenu->setVisible(manual == nullptr);
  FLinesSeparator->setVisible(manual == nullptr);
  FFinish->setVisible(manual != nullptr && manual->IsValid());
}

namespace {

// Null when the form has no structural-forces data or when its builder is of another kind; the
// callers below then leave the builder alone.
visualization::TVisualizationSoilStructureForces* PlatesBuilderOf(const TFrmVisualizationStructuralForces& form) {
  visualization::TVisualizationDataStructuralForces* data = form.StructuralForcesData();
  return data != nullptr ? dynamic_cast<visualization::TVisualizationSoilStructureForces*>(data->Visualization())
                         : nullptr;
}

}  // namespace

void TFrmVisualizationSoilStructureForces::ShowRadiiBands(bool shown) {
  if (auto* builder = PlatesBuilderOf(*this)) builder->SetShowRadii(shown);
  // The plot is asked to repaint without the Invalidate(true) that is used where forces or lines
  // have changed.
  Plot().update();
}

// Maps an item picked in the drawing back to the segment it belongs to. Null tells the caller that
// the item is no part of the radii bands, or that there is no builder.
results::TStructuralForcesSegment* TFrmVisualizationSoilStructureForces::RadiiSegmentOf(const void* linkedItem) {
  auto* builder = PlatesBuilderOf(*this);
  return builder != nullptr ? builder->RadiiSegmentOf(linkedItem) : nullptr;
}

// The segment is passed on as it is, null included; the repaint follows in each case.
void TFrmVisualizationSoilStructureForces::HighlightRadiiSegment(const results::TStructuralForcesSegment* segment) {
  if (auto* builder = PlatesBuilderOf(*this)) builder->HighlightRadiiSegment(segment);
  Plot().update();
}

void TFrmVisualizationSoilStructureForces::EditRadii(results::TStructuralForcesSegment& segment) {
  TFrmEditRadii dialog(this);
  dialog.SetUnit(QString::fromStdString(LengthUnit));
  dialog.SetSegment(&segment);
  // Lets the program act on the filled dialog before it is shown. If it accepts the dialog here,
  // the check below sees that result and does not open it; a new QDialog has the result Rejected,
  // so otherwise exec runs as usual.
  if (OnEditRadiiShown) OnEditRadiiShown(dialog);
  if (dialog.result() == QDialog::Accepted || dialog.exec() == QDialog::Accepted) Invalidate(true);
}

// Opens a view for each computed secondary cut of the segment and answers how many were opened, 0
// when the program opens no sections.
int TFrmVisualizationSoilStructureForces::InspectSecondaryCrossSections(results::TStructuralForcesSegment& segment) {
  if (!OnOpenCrossSection) return 0;
  // The cuts are gathered first: a new view is no business of the segment.
  std::vector<results::TCrossSectionPoints> cuts;
  for (const results::TBaseCrossSection* section : segment.ComputedSecondaryCrossSections())
    if (section != nullptr) cuts.push_back(section->Source());
  int opened = 0;
  for (const results::TCrossSectionPoints& points : cuts) {
    // Declared inside the loop so that each cut starts with an empty reason. A refusal with a
    // reason concerns that cut alone and the next one is tried; a refusal without a reason ends
    // the loop. Of four cuts where the second is refused with a reason and the fourth without one,
    // two are opened.
    std::string reason;
    if (OnOpenCrossSection(points, reason) >= 0)
      ++opened;
    else if (reason.empty())
      break;
  }
  return opened;
}

void TFrmVisualizationSoilStructureForces::FillOptions(TFrmSoilStructureForcesOptions& dialog) const {
  visualization::TVisualizationDataStructuralForces* data = StructuralForcesData();
  auto* builder = data != nullptr
                      ? dynamic_cast<visualization::TVisualizationSoilStructureForces*>(data->Visualization())
                      : nullptr;
  // Without a builder the check boxes keep the state the dialog gave them.
  if (builder != nullptr) {
    dialog.chkSoilLine->setChecked(builder->ShowSoilLine());
    dialog.chkForces->setChecked(builder->ShowForces());
    dialog.chkPrimarySamplePoints->setChecked(builder->ShowPrimarySamplePoints());
    dialog.chkSecondarySamplePoints->setChecked(builder->ShowSecondarySamplePoints());
  }
  // The subdivision counts are static settings and not part of this view: the dialog shows the
  // same numbers in whichever window it is opened.
  dialog.sePrimarySubdivisionCount->setValue(results::TStructuralForcesSettings::PrimarySubdivisionCount);
  dialog.seSecondarySubdivisionCount->setValue(results::TStructuralForcesSettings::SecondarySubdivisionCount);
}

void TFrmVisualizationSoilStructureForces::ApplyOptions(const TFrmSoilStructureForcesOptions& dialog) {
  visualization::TVisualizationDataStructuralForces* data = StructuralForcesData();
  auto* builder = data != nullptr
                      ? dynamic_cast<visualization::TVisualizationSoilStructureForces*>(data->Visualization())
                      : nullptr;
  // Leaves before anything is written, so without a builder the shared subdivision counts stay as
  // they are too.
  if (builder == nullptr) return;
  builder->SetShowSoilLine(dialog.chkSoilLine->isChecked());
  builder->SetShowForces(dialog.chkForces->isChecked());
  builder->SetShowPrimarySamplePoints(dialog.chkPrimarySamplePoints->isChecked());
  builder->SetShowSecondarySamplePoints(dialog.chkSecondarySamplePoints->isChecked());
  const int primary = dialog.sePrimarySubdivisionCount->value();
  const int secondary = dialog.seSecondarySubdivisionCount->value();
  // Compared before the two assignments below, which would otherwise make both sides equal and
  // hide the change.
  const bool recut = primary != results::TStructuralForcesSettings::PrimarySubdivisionCount ||
                     secondary != results::TStructuralForcesSettings::SecondarySubdivisionCount;
  results::TStructuralForcesSettings::PrimarySubdivisionCount = primary;
  results::TStructuralForcesSettings::SecondarySubdivisionCount = secondary;
  // New counts put the cuts at other places, so the segments of this view are invalidated before
  // the redraw. If the user has changed nothing but check boxes, they are left as they are and the
  // redraw is enough. For example, a primary count going from 10 to 20 sets "recut" even when the
  // secondary count stays the same.
  if (recut)
    data->GetCenterLines().WalkSegments([](results::TStructuralForcesSegment& segment) { segment.Invalidate(true); });
  Invalidate(true);
}

void TFrmVisualizationSoilStructureForces::ShowOptions() {
  TFrmSoilStructureForcesOptions dialog(this);
  FillOptions(dialog);
  // Cancel changes nothing, as the dialog's values are read in ApplyOptions and nowhere before.
  if (dialog.exec() == QDialog::Accepted) ApplyOptions(dialog);
}

void TFrmVisualizationSoilStructureForces::CenterLinePointsFinished(const geometry::TVrkPointRecList& points) {
  // The default mode first: the poly-line the points came from goes.
  const geometry::TVrkPointRecList drawn = points;
  SetDefaultManipulator();
  if (OnCenterLinePoints) OnCenterLinePoints(drawn);
  // Runs after the handler, so that the redraw and the curves entry take in a line it has just
  // added.
  CenterLinesChanged();
}

// ---- free cross sections ----

TFrmVisualizationStructuralForcesCrossSection::TFrmVisualizationStructuralForcesCrossSection(
    std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
    const TViewModeContext& modes, QWidget* parent)
    : TFrmVisualizationCrossSection(std::move(data), project, modes, parent) {
  // This window extends the general cross-section window and not the structural-forces base, so
  // the Forces entries, the Lines menu and the curves are set up here again over the section's own
  // data.
  setObjectName("FrmVisualizationStructuralForcesCrossSection");
  visualization::TVisualizationDataStructuralForcesCrossSection* forces = StructuralForcesData();
  // The components are a fixed list for sections. It is asked for again in ForceMenuItem, so no
  // member like FForceMenuTypes is needed.
  const auto& types = visualization::CrossSectionStructuralForcesContourTypes();
  for (int i = 0; i < static_cast<int>(types.size()) && i < kStructuralForceMenuItems; ++i) {
    QAction* item = MenuItem(ForceMenuItemName(i));
    if (item == nullptr) continue;
    const model::TContourType type = types[static_cast<std::size_t>(i)];
    CaptionForceMenuItem(*item, forces != nullptr ? &forces->Project().ReportCatalogue() : nullptr, type);
    connect(item, &QAction::triggered, this, [this, type] { UpdateContourType(type); });
  }
  QAction* separator = FPopupMenu->addSeparator();
  // The object names of the separator, the menu and its entry match those of the other
  // structural-forces windows, so a lookup by name works in each of them.
  separator->setObjectName("N14");
  auto* lines = new QMenu(QString::fromStdString(runtime::TranslateUiText("Lines")), FPopupMenu);
  QAction* linesMenu = FPopupMenu->addMenu(lines);
  linesMenu->setObjectName("mnuLines");
  QAction* clearAll = lines->addAction(QString::fromStdString(runtime::TranslateUiText("Clear all")));
  clearAll->setObjectName("mnuClearAll");
  connect(clearAll, &QAction::triggered, this, [this] { ClearAllCenterLines(); });
  // The base's entry serves the curves of the centre lines.
  OnCrossSectionCurves = [this] {
    // The data is looked up at the click. The check comes before the dialogs are hidden, so a
    // click without lines or without a program handler changes nothing on the screen.
    visualization::TVisualizationDataStructuralForcesCrossSection* shown = StructuralForcesData();
    if (!OnCenterLinesCurves || shown == nullptr || !HasCenterLines()) return;
    TFloatingDialogsHidden hidden(*this);
    OnCenterLinesCurves(*this, shown->GetCenterLines());
  };
  // Connects just the refresh: the click already arrives through OnCrossSectionCurves, and a
  // second connection would make the curves twice.
  RefreshBeforeMenusShow(*this, MenuItem("mnuCSCurve"), [this] { RefreshCenterLinesCurvesEntry(); });
  AdjustFormMenus();
}

// The count comes from the section's own centre lines, and the answer is false when the data is of
// another kind.
bool TFrmVisualizationStructuralForcesCrossSection::HasCenterLines() const {
  visualization::TVisualizationDataStructuralForcesCrossSection* data = StructuralForcesData();
  return data != nullptr && data->GetCenterLines().Count() > 0;
}

void TFrmVisualizationStructuralForcesCrossSection::RefreshCenterLinesCurvesEntry() {
  RefreshCenterLinesCurves(MenuItem("mnuCSCurve"), static_cast<bool>(OnCenterLinesCurves), HasCenterLines());
}

// Redraws, then sets the curves entry for the lines there are now; the component change and "Clear
// all" both end here.
void TFrmVisualizationStructuralForcesCrossSection::CenterLinesChanged() {
  Invalidate(true);
  RefreshCenterLinesCurvesEntry();
}

std::string TFrmVisualizationStructuralForcesCrossSection::GetDescription() const {
  // Appends the kind to the base's text, separated by a comma, which tells this view from a plain
  // view of the same section.
  return TFrmVisualizationCrossSection::GetDescription() + ", " +
         runtime::TranslateUiText(visualization::kStructuralForces2DKindText);
}

visualization::TVisualizationDataStructuralForcesCrossSection*
TFrmVisualizationStructuralForcesCrossSection::StructuralForcesData() const {
  // The const_cast lets this const method hand out data that the caller may change, as
  // UpdateContourType and ClearAllCenterLines do.
  return dynamic_cast<visualization::TVisualizationDataStructuralForcesCrossSection*>(
      const_cast<TFrmVisualizationStructuralForcesCrossSection*>(this)->VisualizationData());
}

void TFrmVisualizationStructuralForcesCrossSection::UpdateContourType(model::TContourType contourType) {
  visualization::TVisualizationDataStructuralForcesCrossSection* data = StructuralForcesData();
  if (data == nullptr) return;
  // The component is set before the lines are calculated, since the calculation takes its values
  // from the data as it stands.
  data->SetContourType(contourType);
  data->GetCenterLines().CalculateCenterlines();
  CenterLinesChanged();
}

void TFrmVisualizationStructuralForcesCrossSection::ClearAllCenterLines() {
  if (visualization::TVisualizationDataStructuralForcesCrossSection* data = StructuralForcesData())
    data->GetCenterLines().Clear();
  CenterLinesChanged();
}

// Finds the entry by the place of the type in the fixed list; null when sections do not show that
// component.
QAction* TFrmVisualizationStructuralForcesCrossSection::ForceMenuItem(model::TContourType contourType) const {
  const auto& types = visualization::CrossSectionStructuralForcesContourTypes();
  for (std::size_t i = 0; i < types.size(); ++i)
    if (types[i] == contourType) return MenuItem(ForceMenuItemName(static_cast<int>(i)));
  return nullptr;
}

// The order carries the result: the base sets the menus of a section view, the common list then
// hides what diagrams do not need, and the entries shown last stay visible. The curves entry is
// decided after the base, so that it follows the centre lines and the handler for them.
void TFrmVisualizationStructuralForcesCrossSection::AdjustOwnMenus(TMenuState& state) {
  TFrmVisualizationCrossSection::AdjustOwnMenus(state);
  HideWhatDiagramsHaveNoUseFor(state);
  state.Show("mnuMainForces");
  for (int i = 0; i < kStructuralForceMenuItems; ++i) state.Show(ForceMenuItemName(i).toStdString());
  AdjustCenterLinesCurves(state, static_cast<bool>(OnCenterLinesCurves), HasCenterLines());
  // The centre lines' axes.
  state.Show("mnuStructureAxes");
}

// Each creator reads what it needs from the view data, fills the mode context, builds the window
// and gives it the plot data and camera. The flag is copied into the creators, so its value at
// registration holds for all windows made later.
void RegisterStructuralForcesViewForms(bool automaticCenterLines) {
  TViewFactory::RegisterViewCreator<visualization::TVisualizationDataStructuralForcesCrossSection>(
      [automaticCenterLines](std::unique_ptr<visualization::TVisualizationDataBase> data,
                             visualization::IVisualizationProject* project,
                             int crossSectionNumber) -> std::unique_ptr<TMDIViewBase> {
        auto& section = dynamic_cast<visualization::TVisualizationDataStructuralForcesCrossSection&>(*data);
        // A negative number stands for no number given, and the section data then keeps the one it
        // has.
        if (crossSectionNumber >= 0) section.CrossSectionData().SetCrossSectionNumber(crossSectionNumber);
        TViewModeContext modes;
        // The window gets the modes of a cross-section view, not those of the structural-forces
        // views, and is marked 3D although the section is drawn in its plane.
        modes.Set = TViewModeSet::vmsCrossSection;
        modes.Is3D = true;
        modes.CallType = static_cast<int>(section.Project().DisplayProjectData().CallType);
        modes.IsMPM = project != nullptr && project->IsMaterialPointProject();
        modes.AutomaticCenterLine = automaticCenterLines;
        // Taken before the move below, which leaves "data" null. The view data itself lives on in
        // the form, so the references stay valid for SetRenderData; the two creators below do the
        // same.
        plot::TPlotData& plotData = section.PlotData();
        plot::TPlotWorld& camera = section.PlotWorld();
        auto form = std::make_unique<TFrmVisualizationStructuralForcesCrossSection>(std::move(data), project, modes);
        form->SetRenderData(nullptr, &plotData, &camera);
        return form;
      },
      true);
  // Needs no section number, so the last parameter of the creator is left unnamed.
  TViewFactory::RegisterViewCreator<visualization::TVisualizationDataStructuralForces2D>(
      [automaticCenterLines](std::unique_ptr<visualization::TVisualizationDataBase> data,
                             visualization::IVisualizationProject* project, int) -> std::unique_ptr<TMDIViewBase> {
        auto& forces = dynamic_cast<visualization::TVisualizationDataStructuralForces2D&>(*data);
        TViewModeContext modes;
        modes.Set = TViewModeSet::vmsStructuralForces;
        modes.Is3D = false;
        modes.CallType = static_cast<int>(forces.Project().DisplayProjectData().CallType);
        modes.IsMPM = project != nullptr && project->IsMaterialPointProject();
        // This flag and StructuralForces3D in the next creator tell the two kinds apart within the
        // same mode set; each creator sets one of them.
        modes.SoilStructureForces = true;
        modes.AutomaticCenterLine = automaticCenterLines;
        plot::TPlotData& plotData = forces.PlotData();
        plot::TPlotWorld& camera = forces.PlotWorld();
        auto form = std::make_unique<TFrmVisualizationSoilStructureForces>(std::move(data), project, modes);
        form->SetRenderData(nullptr, &plotData, &camera);
        return form;
      });
  TViewFactory::RegisterViewCreator<visualization::TVisualizationDataStructuralForces3D>(
      [automaticCenterLines](std::unique_ptr<visualization::TVisualizationDataBase> data,
                             visualization::IVisualizationProject* project, int) -> std::unique_ptr<TMDIViewBase> {
        // The cast to a reference throws std::bad_cast when the data is not of the registered
        // type, before a window is made.
        auto& forces = dynamic_cast<visualization::TVisualizationDataStructuralForces3D&>(*data);
        TViewModeContext modes;
        modes.Set = TViewModeSet::vmsStructuralForces;
        modes.Is3D = true;
        modes.CallType = static_cast<int>(forces.Project().DisplayProjectData().CallType);
        modes.IsMPM = project != nullptr && project->IsMaterialPointProject();
        modes.StructuralForces3D = true;
        modes.AutomaticCenterLine = automaticCenterLines;
        plot::TPlotData& plotData = forces.PlotData();
        plot::TPlotWorld& camera = forces.PlotWorld();
        auto form = std::make_unique<TFrmVisualizationStructuralForces3D>(std::move(data), project, modes);
        form->SetRenderData(nullptr, &plotData, &camera);
        return form;
      });
}

}  // namespace vrk::views::gui
