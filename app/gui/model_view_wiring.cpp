#include "app/gui/model_view_wiring.h"

#include <QFontInfo>
#include <QObject>
#include <QPointer>
#include <QToolTip>

#include <memory>
#include <optional>
#include <set>
#include <typeinfo>
#include <vector>

#include "app/center_line_commands.h"
#include "app/center_lines_manager.h"
#include "app/gui/develop_menu_wiring.h"
#include "app/gui/frm_center_line_wizard.h"
#include "app/gui/model_view_visibility.h"
#include "app/gui/view_animation.h"
#include "app/model_view_hooks.h"
#include "app/output_project_manager.h"
#include "app/project_entity_states.h"
#include "app/project_views.h"
#include "curves/charts/curves_manager.h"
#include "curves/gui/curve_points_frame.h"
#include "files/project/project_dir.h"
#include "files/project/project_filer.h"
#include "model/elements/element_side_codes.h"
#include "model/mesh/shape_data.h"
#include "reports/report_information.h"
#include "results/datamodel/data_model.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/logging.h"
#include "runtime/message_box.h"
#include "runtime/multicast_event.h"
#include "runtime/translation.h"
#include "tables/gui/model_view_filters.h"
#include "tables/gui/tree_data_form.h"
#include "tables/info/distance_measurements.h"
#include "views/gui/frm_cross_section_point.h"
#include "views/gui/frm_import_center_lines.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_forces.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "views/gui/hint_box_target.h"
#include "views/gui/select_structure_form.h"
#include "views/mousemodes/distance_mode.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/view_factory.h"
#include "visualization/center_line_visualization.h"
#include "visualization/deformation_helper.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_structural_forces.h"

namespace vrk::app::gui {

namespace {

// The project's cylinder definitions into the view: "<project>.centerlines"
// of the working or data folder; the dialog offers the volumes found in
// the model; the view computes its lines and is drawn anew.
void ImportCenterLineDefinitions(TOutputProjectManager& project, views::gui::TFrmVisualizationStructuralForces& form) {
  visualization::TVisualizationDataStructuralForces* data = form.StructuralForcesData();
  if (data == nullptr) return;
  files::TProjectFiler* filer = project.ProjectDir().ProjectFiler();
  const std::string path = filer != nullptr ? filer->GetFileRead("", ".centerlines") : std::string();
  visualization::TCenterLineVisualization lines(*data);
  try {
    lines.ReadParametricDefinitions(path, project.Model(),
                                    [&form](std::vector<visualization::TCenterLineImportItem>& items) {
                                      views::gui::TFrmImportCenterLines dialog(&form);
                                      for (visualization::TCenterLineImportItem& item : items)
                                        dialog.Add(item.Description, &item, item.Selected);
                                      if (dialog.exec() != QDialog::Accepted) return false;
                                      for (visualization::TCenterLineImportItem& item : items)
                                        item.Selected = dialog.IsSelected(&item);
                                      return true;
                                    });
  } catch (const std::exception& error) {
    runtime::ShowErrorMessage(error.what(), runtime::TranslateUiText("Import centerlines"));
  }
  // The lines are calculated and the view drawn anew.
  form.UpdateContourType(data->GetContourType());
}

// The hint box of the view: remembers each hit it shows, so that the
// box's value queries are answered for it, and reads the project's state
// afresh for each (the step, its calculation type and the units change
// while the box is open).
class TProjectHintBoxTarget : public views::gui::THintBoxTarget {
 public:
  explicit TProjectHintBoxTarget(TModelViewHooks& hooks) : FHooks(hooks) {}
  void ShowHitInformation(const visualization::THitData& hit) override {
    FHooks.SetCurrentHit(hit);
    Box().SetSource(FHooks.HintSource());
    THintBoxTarget::ShowHitInformation(hit);
  }

 private:
  TModelViewHooks& FHooks;
};

// The structure rectangle of the view: the project's structures of the
// loaded step where the view draws them (deformed in a deformed-mesh
// view), the project's selection, and the chooser dialog over the form.
class TProjectStructureRectTarget : public views::IStructureRectTarget {
 public:
  TProjectStructureRectTarget(TOutputProjectManager& project, visualization::TSelectionManager* selection,
                              TModelViewHooks& hooks, views::gui::TFrmVisualizationModel& form)
      : FProject(project), FSelection(selection), FHooks(hooks), FForm(form) {}

  void PrepareRectangleResults() override {
    std::vector<model::TContourType> quantities = FHooks.DisplayQuantities();
    quantities.push_back(model::ctUtot);
    FHooks.PrepareResultData(quantities);
  }

  std::vector<views::TRectangleStructure> RectangleStructures() override {
    const auto* data = dynamic_cast<visualization::TVisualizationDataModel*>(FForm.VisualizationData());
    visualization::TVisualizationBase* builder = data != nullptr ? data->Visualization() : nullptr;
    const model::TStructureList& structures = FProject.Data().StructureList();
    std::vector<views::TRectangleStructure> result;
    result.reserve(static_cast<std::size_t>(structures.Count()));
    for (int i = 0; i < structures.Count(); ++i) {
      const model::TStructure& structure = *structures.Items(i);
      views::TRectangleStructure& entry = result.emplace_back();
      entry.Side = *model::T3DElemSide::CreateDummyStructuralElementSide(structure, i);
      entry.Type = structure.StructureType();
      auto shown = [&](const model::TNode* node) {
        return builder != nullptr ? builder->DeformationHelper().GetStructureNodePosition(structure, *node, false)
                                  : node->Coord();
      };
      std::vector<geometry::TVrkPointRec> positions(structure.Nodes().size());
      std::vector<bool> known(structure.Nodes().size(), false);
      for (std::size_t n = 0; n < structure.Nodes().size(); ++n) {
        if (const model::TNode* node = structure.Nodes()[n]) {
          positions[n] = shown(node);
          known[n] = true;
          entry.Points.push_back(positions[n]);
        }
      }
      if (const model::TShapeData* shape = structure.ShapeData()) {
        for (int e = 0; e < shape->NrEdges(); ++e) {
          const model::TEdge edge = shape->GetEdges(e);
          const auto a = static_cast<std::size_t>(edge.NodeIndex1), b = static_cast<std::size_t>(edge.NodeIndex2);
          if (a < known.size() && b < known.size() && known[a] && known[b])
            entry.Edges.emplace_back(positions[a], positions[b]);
        }
      }
    }
    return result;
  }

  std::set<model::TElemSideKind> SelectedElementTypes() override {
    return FSelection != nullptr ? FSelection->GetSelectedElementTypes() : std::set<model::TElemSideKind>{};
  }

  void AddElements(const std::vector<model::T3DElemSide>& sides) override {
    if (FSelection != nullptr) FSelection->AddElements(sides);
  }

  std::optional<model::TStructureType> ChooseStructureType(const std::set<model::TStructureType>& types,
                                                           bool& view) override {
    views::gui::TSelectStructureForm chooser(&FForm, types);
    const int result = chooser.exec();
    view = result == views::gui::TSelectStructureForm::kViewResult;
    if (result == QDialog::Rejected) return std::nullopt;
    return chooser.GetSelectedStructure();
  }

 private:
  TOutputProjectManager& FProject;
  visualization::TSelectionManager* FSelection;
  TModelViewHooks& FHooks;
  views::gui::TFrmVisualizationModel& FForm;
};

// Owns the hooks, the hint box and the rectangle's target of one form;
// goes with the form, after its mouse modes.
class TModelViewWiring : public QObject {
 public:
  TModelViewWiring(QObject* parent, std::unique_ptr<TModelViewHooks> hooks)
      : QObject(parent), Hooks(std::move(hooks)), HintTarget(std::make_unique<TProjectHintBoxTarget>(*Hooks)) {
    setObjectName("ModelViewWiring");
  }
  ~TModelViewWiring() override {
    if (FListensToSelection) runtime::TMulticastEventManager::Unregister(this);
  }
  // Every change of the project's structure selection (a click of the
  // selection mode, a rectangle, Escape, another view) is drawn anew here.
  void ListenToSelection(visualization::TSelectionManager& selection) {
    runtime::TMulticastEventManager::Register(this);
    FListensToSelection = true;
    selection.OnSelectionChanged().AddHandler(
        visualization::TSelectionChangedEvent::Bind<&TModelViewWiring::SelectionChanged>(this));
  }
  void SelectionChanged() {
    if (Hooks->OnSelectionChanged) Hooks->OnSelectionChanged();
  }
  std::unique_ptr<TModelViewHooks> Hooks;
  std::unique_ptr<TProjectHintBoxTarget> HintTarget;
  std::unique_ptr<TProjectStructureRectTarget> RectTarget;

 private:
  bool FListensToSelection = false;
};

// The information window of a distance measurement (a data tree owned by
// the view): both points, their distance and orientation, and for results
// the deformation between them.
void ShowDistanceMeasurement(TOutputProjectManager& project, views::gui::TFrmVisualizationModel& form,
                             const views::TDistancePick& first, const views::TDistancePick& second) {
  results::TDataModel& data = project.Data();
  const auto point = [&data](const views::TDistancePick& pick) {
    results::TDistPoint distPoint;
    distPoint.PointType = static_cast<std::uint8_t>(pick.Kind);
    distPoint.PointNr = pick.Number;
    data.FillDistPoint(distPoint);
    return distPoint;
  };
  unsigned options = 0;
  if (project.GetIs3D()) options |= tables::mioIs3D;
  if (data.CalcInfo().UpdatedMesh) options |= tables::mioIsUpdatedMesh;
  const model::TCallType callType = project.GetCallType();
  const bool results =
      callType == model::TCallType::CalculationResults || callType == model::TCallType::PreviewIntermediateResults;
  try {
    auto* window = new tables::gui::TTreeDataForm(
        &form, tables::TDistanceMeasurementsInfoBuilder::Build(nullptr, point(first), point(second),
                                                               data.GenInfo().UnitTypeToString(model::utDistance),
                                                               options, results));
    window->setObjectName("DistanceMeasurement");
    window->show();
  } catch (const std::exception& error) {
    // A point the step does not hold: nothing to show, said in the log.
    runtime::LogInfo(std::string("No distance measurement: ") + error.what());
  }
}

}  // namespace

void DockCurvePointChoice(views::gui::TFrmVisualizationModel& form, TProjectViews& owner) {
  TOutputProjectManager& project = owner.VisualizationProject().Project();
  if (project.CurvesManager() == nullptr || !views::IsResultsCallType(project.GetCallType())) return;
  // Made when the panel first shows: the choice reads the project's points
  // and selection then.
  auto* curvesProject = &owner.CurvesProject();
  views::gui::TFrmVisualizationModel* formPointer = &form;
  auto made = std::make_shared<QPointer<curves::gui::TFormSelectPoints>>();
  form.DockInPointPanelWhenShown([curvesProject, made](int& width) -> QWidget* {
    auto* choice = new curves::gui::TFormSelectPoints(nullptr, curvesProject);
    choice->SetCurvePointSearchFunc(curves::gui::ModelCurvePointSearch(*curvesProject));
    width = choice->DesiredParentWidth();
    *made = choice;
    return choice;
  });
  form.OnCurvePointOfInterest = [formPointer, made](const geometry::TVrkPointRec& point) {
    formPointer->MakePointPanelContent();
    if (*made) (*made)->SetSelectedPoint(point);
  };
}

void AttachModelViewHooks(views::gui::TFrmVisualizationModel& form, TProjectViews& owner) {
  TOutputProjectManager& project = owner.VisualizationProject().Project();
  visualization::TSelectionManager* selection = owner.SelectionManager();
  views::gui::TFrmVisualizationModel* formPointer = &form;
  auto viewData = [formPointer]() {
    return dynamic_cast<visualization::TVisualizationDataModel*>(formPointer->VisualizationData());
  };
  auto* wiring = new TModelViewWiring(
      &form, std::make_unique<TModelViewHooks>(project, selection, owner.VisualizationProject().Colors(), viewData));
  TModelViewHooks& hooks = *wiring->Hooks;
  const QFont hintFont = QToolTip::font();
  hooks.SetLabelFont(hintFont.family().toStdString(), QFontInfo(hintFont).pointSize());

  // ---- hint box ----
  views::gui::THintBoxTarget& hint = *wiring->HintTarget;
  hint.OnPrepareResultData = [&hooks](std::span<const model::TContourType> types) { hooks.PrepareResultData(types); };
  hint.OnDisplayQuantities = [&hooks] { return hooks.DisplayQuantities(); };
  hint.OnProcessHitData = [&hooks](visualization::THitData& hit) { hooks.ProcessHitData(hit); };
  hint.OnSoilElemOfSide = [&hooks](const model::T3DElemSide& side) { return hooks.SoilElemOfSide(side); };
  hint.OnStructureOfSide = [&hooks](const model::T3DElemSide& side) { return hooks.StructureOfSide(side); };
  hint.OnNodeStructure = [&hooks](const model::TNode& node) { return hooks.NodeStructure(node); };
  // The box only reads the report.
  hint.DisplayType = [&hooks] { return const_cast<reports::TReportInformation*>(hooks.DisplayType()); };
  hint.StateParameterIndex = [&hooks] { return hooks.StateParameterIndex(); };
  hint.Box().SetSource(hooks.HintSource());

  visualization::TVisualizationDataModel* data = viewData();
  form.ConnectModeTargets(data != nullptr ? &data->DisplayManager() : nullptr, &hint, &hooks);

  // ---- curve points ----
  form.CurveHooks.StructuresUsingNode = [&hooks](int node) { return hooks.StructuresUsingNode(node); };
  form.CurveHooks.UseNodeInCurves = [&hooks](const model::TNode& node, int structureId,
                                             model::TStructureType structureType) {
    hooks.UseNodeInCurves(node, structureId, structureType);
  };
  form.CurveHooks.UseStressPointInCurves = [&hooks](const model::TStressPoint& point) {
    hooks.UseStressPointInCurves(point);
  };
  // "Create chart": the picked point joins the active curve points, then
  // the curves manager charts the view's main quantity (the total
  // displacement over a deformed mesh) in a new chart view.
  TProjectViews* ownerPointer = &owner;
  form.CurveHooks.CanCreateChart = [&hooks, &project](bool forNodes) {
    const reports::TReportInformation* report = hooks.DisplayType();
    if (report == nullptr || project.CurvesManager() == nullptr) return false;
    return curves::TCurvesManager::CanCreateChartForDisplayType(report->GetMainContourType(),
                                                                forNodes ? model::nspmpNode : model::nspmpStressPoint);
  };
  form.CurveHooks.CreateChart = [&hooks, &project, selection, viewData, ownerPointer](
                                    const model::TNode* node, const model::TStressPoint* point) {
    curves::TCurvesManager* manager = project.CurvesManager();
    const reports::TReportInformation* report = hooks.DisplayType();
    if (manager == nullptr || selection == nullptr || report == nullptr) return;
    if (node != nullptr)
      selection->AddNode(*node, model::fsNone, 0);
    else if (point != nullptr)
      selection->AddStressPoint(*point);
    else
      return;
    // The chart shows the picked point, also when it was listed before.
    const model::TPointVariant picked = node != nullptr ? model::TPointVariant(const_cast<model::TNode*>(node))
                                                        : model::TPointVariant(const_cast<model::TStressPoint*>(point));
    int pointIndex = -1;
    model::TNodeStressPointList& points = selection->GetActiveCurvePoints();
    for (int i = 0; &points == &manager->PostCalc() && i < points.Count() && pointIndex < 0; ++i)
      if (points.GetNodeStresspoint(i).IsEqual(picked, model::fsNone, -1)) pointIndex = i;
    visualization::TVisualizationDataModel* shown = viewData();
    const bool deformed = node != nullptr && shown != nullptr && shown->DisplayManager().IsDeformedMesh();
    ownerPointer->CurvesProject();
    manager->CreateChartFromDisplaytype(deformed ? model::ctUtot : report->GetMainContourType(), pointIndex);
  };
  form.SetNodeSelectorTarget(&hooks);
  // Not in the forces view and the sections of the soil, which do not
  // offer it.
  if (dynamic_cast<views::gui::TFrmVisualizationForces*>(&form) == nullptr &&
      dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(&form) == nullptr)
    DockCurvePointChoice(form, owner);
  hooks.OnSelectionChanged = [formPointer, viewData] {
    if (visualization::TVisualizationDataModel* shown = viewData())
      if (visualization::TVisualizationBase* builder = shown->Visualization())
        builder->Invalidate(plot::VisChange(plot::vcmSelectionChanged));
    formPointer->Plot().update();
  };
  form.CallType = project.GetCallType();

  // ---- structure selection: the modes select in the project's selection,
  // Escape clears it first ----
  form.Plot().SetSelectionManager(selection);
  wiring->RectTarget = std::make_unique<TProjectStructureRectTarget>(project, selection, hooks, form);
  for (int i = 0; i < form.ManipulatorList().Count(); ++i)
    if (auto* rectangle =
            dynamic_cast<views::TManipulatorStructureSelectRect*>(&form.ManipulatorList().GetManipulator(i)))
      rectangle->SetTarget(wiring->RectTarget.get());
  if (selection != nullptr) {
    wiring->ListenToSelection(*selection);
    form.HasSelection = [selection] { return selection->GetElementCount() > 0; };
    form.ClearSelection = [selection] { selection->RemoveAllElements(); };
  }

  // ---- distance measurement: the two points' information window ----
  for (int i = 0; i < form.ManipulatorList().Count(); ++i)
    if (auto* distance = dynamic_cast<views::TManipulatorDistanceMes*>(&form.ManipulatorList().GetManipulator(i)))
      distance->OnMeasurement = [&project, formPointer](const views::TDistancePick& first,
                                                        const views::TDistancePick& second) {
        ShowDistanceMeasurement(project, *formPointer, first, second);
      };

  // ---- keys: all soil, no soil, every structure of the selected kinds ----
  form.OnKeyAction = [formPointer, selection](views::TModelViewKeyAction action) {
    auto* data = dynamic_cast<visualization::TVisualizationData*>(formPointer->VisualizationData());
    if (data == nullptr) return;
    switch (action) {
      case views::TModelViewKeyAction::mkaAllSoilVisible:
      case views::TModelViewKeyAction::mkaNoSoilVisible:
        // The form draws the view anew.
        if (auto* states = dynamic_cast<TProjectVisibilityStates*>(&data->VisibilityManager().States()))
          states->SetSoilVisible(action == views::TModelViewKeyAction::mkaAllSoilVisible);
        break;
      case views::TModelViewKeyAction::mkaSelectAllOfSelectedKinds: {
        if (selection == nullptr) break;
        // Every visible structure element of each kind selected now.
        std::vector<model::T3DElemSide> all;
        for (const model::TElemSideKind kind : selection->GetSelectedElementTypes()) {
          selection->SelectStructuralElementAll(kind, &data->VisibilityManager());
          for (int i = 0; i < selection->GetElementCount(); ++i) all.push_back(selection->GetElementWithIndex(i));
        }
        if (all.empty()) break;
        selection->RemoveAllElements();
        for (const model::T3DElemSide& side : all) selection->AddElement(side);
        break;
      }
      default: break;
    }
  };

  // ---- the view's visibility: modes and keys (the forces key before the
  // keys above) ----
  AttachVisibilityEditing(form, hooks);
  AttachModelViewKeys(form, owner);

  // ---- "Create animation...": views of calculation results ----
  if (views::IsResultsCallType(project.GetCallType()) &&
      dynamic_cast<views::gui::TFrmVisualizationForces*>(&form) == nullptr)
    form.OnCreateAnimation = [&project, formPointer] { CreateViewAnimation(*formPointer, project); };

  // ---- "Structural forces in volume piles": views of results where the
  // view factory offers one (after the key, as a new view takes the
  // focus) ----
  if (views::IsResultsCallType(project.GetCallType()))
    if (auto* parent = dynamic_cast<visualization::TVisualizationData*>(form.VisualizationData());
        parent != nullptr && views::TViewFactory::OffersSoilStructureForcesView(*parent)) {
      QPointer<views::gui::TFrmVisualizationModel> guarded(&form);
      TProjectViews* views = &owner;
      form.OnSoilStructureForcesClick = [guarded, views] {
        if (!guarded) return;
        QMetaObject::invokeMethod(
            guarded.data(),
            [guarded, views] {
              if (!guarded) return;
              if (auto* data = dynamic_cast<visualization::TVisualizationData*>(guarded->VisualizationData()))
                views->AddSoilStructureForcesView(*data, nullptr);
            },
            Qt::QueuedConnection);
      };
    }

  // ---- the automatic centre-line tool of the structural-forces views
  // (also that of a free section): its wizard ----
  AttachCenterLineWizard(form, project);

  // ---- the manual centre-line tool of volume plates: each run of its
  // points is added to the view's plot by "add" ----
  if (auto* plates = dynamic_cast<views::gui::TFrmVisualizationSoilStructureForces*>(&form)) {
    // The radii tool: bands of manual lines only (of every line under the
    // hidden toggle SHOW_ALL_RADII_DEBUGGING, read once), the length unit
    // in its dialog.
    static const bool showAllRadii = runtime::IsHiddenToggleOn("SHOW_ALL_RADII_DEBUGGING");
    plates->LengthUnit = project.Data().GenInfo().UnitTypeToString(model::utDistance);
    if (auto* data = plates->StructuralForcesData())
      if (auto* builder = dynamic_cast<visualization::TVisualizationSoilStructureForces*>(data->Visualization()))
        builder->RadiiFilter = [&project](const results::TStructuralForcesCenterLine& line) {
          TCenterLinesManager* manager = project.CenterLines();
          return showAllRadii || manager == nullptr || !manager->IsAutomaticCenterLine(line);
        };
    // The radii tool's Shift+Ctrl double-click (under the hidden toggle
    // OUTPUT_STRUCTURAL_FORCES_DEBUGGING): the segment's secondary cuts as
    // cross-section views with the view's display and visibility, a
    // refusal told.
    {
      TProjectViews* views = &owner;
      QPointer<views::gui::TFrmVisualizationSoilStructureForces> shown(plates);
      plates->OnOpenCrossSection = [views, shown](const results::TCrossSectionPoints& points, std::string& reason) {
        auto* data = shown ? dynamic_cast<visualization::TVisualizationData*>(shown->VisualizationData()) : nullptr;
        if (data == nullptr) return -1;
        return views->AddCrossSectionView(points, &data->DisplayManager(), nullptr, reason, data, true);
      };
    }
    // "From tunnel designer": the project's tunnel definitions.
    if (views::gui::TFrmCrossSectionPoint* points = plates->PointDialog())
      points->TunnelDefinitionsFile = [&project] { return project.ProjectDir().OTNL(); };
    QPointer<views::gui::TFrmVisualizationSoilStructureForces> guarded(plates);
    plates->OnCenterLinePoints = [&project, guarded](const geometry::TVrkPointRecList& points) {
      if (!guarded) return;
      views::TObservablePlot* plot = project.GetPlotFromVisualizationData(guarded->VisualizationData());
      if (plot == nullptr) return;
      try {
        CreateCenterLinesFromPoints(project, *plot, points);
      } catch (const std::exception& error) {
        runtime::ShowErrorMessage(error.what(), runtime::TranslateUiText("Manual center line"));
      }
    };
  }

  // ---- "Import centerlines" of volume piles: the project's cylinder
  // definitions, the volumes picked in "Select centerlines to import" ----
  if (auto* piles = dynamic_cast<views::gui::TFrmVisualizationStructuralForces3D*>(&form)) {
    QPointer<views::gui::TFrmVisualizationStructuralForces3D> guarded(piles);
    piles->OnImportCenterLines = [&project, guarded] {
      if (guarded) ImportCenterLineDefinitions(project, *guarded);
    };
  }

  // ---- the developer menu (shown in a beta build) ----
  AttachDevelopMenu(form, owner.VisualizationProject());

  // ---- "Filter...": the filter dialog over the view's result filters;
  // an applied filter draws the view anew ----
  form.OnFilter = [formPointer, viewData] {
    visualization::TVisualizationDataModel* shown = viewData();
    if (shown == nullptr) return;
    tables::gui::TFilterForm dialog(formPointer);
    dialog.setObjectName("FilterForm");
    dialog.SetFilters(tables::gui::ModelViewFilterList(*shown, [formPointer] { formPointer->Plot().update(); }));
    if (dialog.CanShow()) dialog.exec();
  };

  // ---- new cross sections: the Tools menu's "Cross section" entries and
  // the mode "Draw cross section" of a model view of results; a section
  // that cuts nothing is told ----
  if (typeid(form) == typeid(views::gui::TFrmVisualizationModel) &&
      views::IsShownResultsCallType(project.GetCallType())) {
    form.SectionLengthUnit = owner.VisualizationProject().UnitTypeText(model::utDistance);
    TProjectViews* views = &owner;
    form.OnMakeCrossSection = [views, viewData](const results::TCrossSectionPoints& points) {
      visualization::TVisualizationDataModel* shown = viewData();
      if (shown == nullptr) return -1;
      std::string error;
      return views->AddCrossSectionView(points, &shown->DisplayManager(), nullptr, error, shown, true);
    };
  }

  // ---- menus: the report entries the project offers ----
  form.MenuVisibilityData = [&hooks]() -> std::optional<reports::TMenuVisibiltyData> {
    return hooks.MenuVisibilityData();
  };
  form.HasSoil = [&hooks] { return hooks.HasSoil(); };
  form.StressPointsShown = [&hooks] { return hooks.StressPointGroupsVisible(); };
  form.AdjustMenuToCurrentView();
}

TModelViewHooks* ModelViewHooksOf(views::gui::TFrmVisualizationModel& form) {
  auto* wiring = form.findChild<TModelViewWiring*>("ModelViewWiring", Qt::FindDirectChildrenOnly);
  return wiring != nullptr ? wiring->Hooks.get() : nullptr;
}

views::gui::TFormHintBox* ModelViewHintBoxOf(views::gui::TFrmVisualizationModel& form) {
  auto* wiring = form.findChild<TModelViewWiring*>("ModelViewWiring", Qt::FindDirectChildrenOnly);
  return wiring != nullptr ? &wiring->HintTarget->Box() : nullptr;
}

}  // namespace vrk::app::gui
