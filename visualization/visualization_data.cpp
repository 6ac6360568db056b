/*
 * Assembles one plot view and keeps its parts consistent while the project, the builder, the
 * visibility states or the step change. The builder and the renderer hold raw pointers into
 * objects this class owns, so an owned part is replaced first and then handed out again, and the
 * renderer is dropped before the builder it draws for. Construction runs without a builder;
 * SetVisualization installs it later, which is why many methods test FVisualization. Events of the
 * display manager, the visibility states and the project flow back into title, legend, extents and
 * builder. Storing a view and cloning it both go through the display manager's XML form.
 */
#include "visualization/visualization_data.h"

#include <stdexcept>
#include <utility>

#include "model/definitions/contour_type_classes.h"
#include "plot/opengl/opengl_renderer_2d.h"
#include "runtime/multicast_event.h"
#include "visualization/global_settings.h"

namespace vrk::visualization {

namespace {

// The display state of "source" taken over by "target" through the view
// node both read and write, so that every stored setting travels.
void CopyDisplayState(const TDisplayManager& source, TDisplayManager& target,
                      const reports::TReportInformationList& catalogue) {
  // The document lives only in memory and is gone on return. Loading resolves the report by the
  // catalogue, so the source's report must be found there or the load raises.
  pugi::xml_document document;
  source.SaveToXML(document);
  target.LoadFromXML(document, catalogue);
}

// Colour-table slots of the plastic-point kinds in the order the title
// drawer takes them: failure, cap, tension cut-off, cap + hardening,
// hardening, liquefaction, failure in local direction 1, 2 and both.
constexpr int kPlasticPointColorSlots[9] = {54, 56, 55, 135, 57, 146, 143, 144, 145};

// The lambda takes a position in the slot array, not a colour slot: c(3) reads slot 135, the cap +
// hardening colour. Reordering the array therefore changes which colour each title entry gets.
void GivePlasticPointColors(plot::TTitleDrawer& drawer, const plot::TColorManager& colors) {
  const auto c = [&colors](int i) { return colors.GetColor(kPlasticPointColorSlots[i]); };
  drawer.UpdateColors(c(0), c(1), c(2), c(3), c(4), c(5), c(6), c(7), c(8));
}

}  // namespace

// The view's visibility states as the builder asks them, else the
// project's answers, else everything visible.
class TVisualizationData::TViewEntityVisibility final : public IEntityVisibility {
 public:
  explicit TViewEntityVisibility(const TVisualizationData& view) : FView(view) {}
  // This query and the ones below share one pattern: without a source the answer is true, so a
  // view that nobody can answer for shows everything.
  bool IsVisible(const model::TStructure& structure) const override {
    const IEntityVisibility* source = Source();
    return source == nullptr || source->IsVisible(structure);
  }
  bool IsVisible(const model::TSoilElem& soilElem) const override {
    const IEntityVisibility* source = Source();
    return source == nullptr || source->IsVisible(soilElem);
  }
  bool IsVisible(const model::TStressPoint& stressPoint) const override {
    const IEntityVisibility* source = Source();
    return source == nullptr || source->IsVisible(stressPoint);
  }
  bool IsVisible(const model::TNode& node) const override {
    const IEntityVisibility* source = Source();
    return source == nullptr || source->IsVisible(node);
  }
  bool PassesFilter(const model::TStressPoint& stressPoint) const override {
    const IEntityVisibility* source = Source();
    return source == nullptr || source->PassesFilter(stressPoint);
  }
  bool PassesFilter(const model::TNode& node) const override {
    const IEntityVisibility* source = Source();
    return source == nullptr || source->PassesFilter(node);
  }
  bool AreReactionForcesVisible() const override {
    const IEntityVisibility* source = Source();
    return source == nullptr || source->AreReactionForcesVisible();
  }

 private:
  // The source is looked up at each query instead of being stored, so replaced visibility states
  // or a switched project count from the next question on. States that can answer win outright;
  // the project is not asked as well.
  const IEntityVisibility* Source() const {
    return FView.FStatesVisibility != nullptr ? FView.FStatesVisibility : FView.FProject->EntityVisibility();
  }
  const TVisualizationData& FView;
};

// The reference stays valid when SetVisibilityManager or SwitchProjectManager runs, because the
// adapter reads the view's current members.
const IEntityVisibility& TVisualizationData::EntityVisibility() const { return *FEntityVisibility; }

// The empty factory tests false in the constructor below, which then makes a standard display
// manager.
TVisualizationData::TVisualizationData(IViewDataProject& project, const TDisplayManager* displayManager,
                                       const reports::TReportInformation* displayType)
    : TVisualizationData(project, displayManager, displayType, {}) {}

// The order of the steps matters: each part is made before the first step that dereferences it.
// Virtual calls made from here reach this class's versions, not those of a subclass still to be
// constructed.
TVisualizationData::TVisualizationData(IViewDataProject& project, const TDisplayManager* displayManager,
                                       const reports::TReportInformation* displayType,
                                       const TDisplayManagerFactory& createDisplayManager)
    : TVisualizationDataBase(&project), FProject(&project) {
  runtime::TMulticastEventManager::Register(this);
  try {
    // The adapter only stores the reference here, so it may be made before the members it later
    // reads.
    FEntityVisibility = std::make_unique<TViewEntityVisibility>(*this);
    SetVisibilityManager(std::make_unique<plot::TVisibilityManager>(project.CreateVisibilityStates()));
    // The step handlers dereference FVisibilityManager, so they are attached after it is set.
    AttachProjectEvents();
    FTitleDrawer = std::make_unique<plot::TTitleDrawer>();
    GivePlasticPointColors(*FTitleDrawer, project.ColorManager());
    FRulerDrawer = std::make_unique<plot::TRulerDrawer>();
    FLocalPlotAnnotations = std::make_unique<plot::TPlotAnnotationList>();
    if (createDisplayManager) {
      FDisplayManager = createDisplayManager();
    } else {
      FDisplayManager =
          std::make_unique<TDisplayManager>(displayType, project.DisplayProjectData(), project.CreateFlagManager());
    }
    // A factory's display manager keeps its own state even if another view's is passed in.
    // Otherwise the copied state brings the other view's report with it, so an explicit
    // displayType is set after the copy; null keeps the copied report.
    if (displayManager != nullptr && !createDisplayManager) {
      CopyDisplayState(*displayManager, *FDisplayManager, project.ReportCatalogue());
      if (displayType != nullptr) FDisplayManager->SetDisplayType(displayType);
    }
    // Material points are drawn where they are; their mesh is never scaled.
    FDisplayManager->SetAllowScaledDeformedMesh(!project.Model().IsMaterialPointModel());
    // Added after the copied state is loaded, because MinMaxChanged dereferences the legend
    // drawer, the output settings and the camera, which are made further down.
    FDisplayManager->OnMinMaxChanged().AddHandler(TDisplayChangedEvent::Bind<&TVisualizationData::MinMaxChanged>(this));
    // The drawer is built on the display manager's own legend data, so the display manager has to
    // exist first.
    FLegendDrawer = std::make_unique<plot::TLegendDrawer>(FDisplayManager->LegendData());
    FCenterLineVisualizationData = std::make_unique<TCenterLineVisualizationData>(project.CenterLinesObjectManager(),
                                                                                  project.StructuralForcesProject());
    FCenterLineVisualizationData->OnCenterLineAdded().AddHandler(
        results::TStructuralForcesCenterLineEvent::Bind<&TVisualizationData::CenterLineAdded>(this));
    // FVisualization is still null, so this first renderer gets no items; SetVisualization
    // replaces it.
    RecreatePlotDataAndWorld();
    plot::IVisibilityStates& states = FVisibilityManager->States();
    states.BeginUpdate();
    try {
      ApplyGlobalSettings();
    } catch (...) {
      // Balances BeginUpdate when a setting throws, before the outer handler sees the exception.
      states.EndUpdate(true);
      throw;
    }
    states.EndUpdate(true);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the registration has to be
    // undone here. Members already made are freed by the language.
    runtime::TMulticastEventManager::Unregister(this);
    throw;
  }
}

// The builder refers to the display manager and the plot data, the
// renderer to the builder's items: they go first.
TVisualizationData::~TVisualizationData() {
  DropRenderer();
  // Freed by hand because members die in reverse order of declaration: FVisualization is declared
  // before FDisplayManager and FPlotData and would otherwise outlive both.
  FVisualization.reset();
  runtime::TMulticastEventManager::Unregister(this);
}

void TVisualizationData::SetVisibilityManager(std::unique_ptr<plot::TVisibilityManager> value) {
  // The handler on the old states goes with them.
  FVisibilityManager = std::move(value);
  // This pointer leads into the manager just stored, so it must be renewed at each replacement. It
  // becomes null when the new states cannot answer, and queries then go to the project.
  FStatesVisibility = dynamic_cast<const IEntityVisibility*>(&FVisibilityManager->States());
  if (runtime::TMulticastEvent<plot::TVisibilityStateChanged>* changed = FVisibilityManager->States().OnStateChanged())
    changed->AddHandler(plot::TVisibilityStateChanged::Bind<&TVisualizationData::VisibleSelectionChanged>(this));
}

void TVisualizationData::AttachProjectEvents() {
  if (auto* event = FProject->OnStepChanged())
    event->AddHandler(TViewStepChanged::Bind<&TVisualizationData::ProjectStepChanged>(this));
  if (auto* event = FProject->OnBeforeStepChange())
    event->AddHandler(TViewStepChanged::Bind<&TVisualizationData::ProjectBeforeStepChange>(this));
}

// Works on FProject, so it must run while that still names the project being left. The bindings
// are made afresh and match by method and object; the HasHandler test lets this run when nothing
// was attached.
void TVisualizationData::DetachProjectEvents() {
  const auto stepChanged = TViewStepChanged::Bind<&TVisualizationData::ProjectStepChanged>(this);
  const auto beforeStepChange = TViewStepChanged::Bind<&TVisualizationData::ProjectBeforeStepChange>(this);
  if (auto* event = FProject->OnStepChanged(); event != nullptr && event->HasHandler(stepChanged))
    event->RemoveHandler(stepChanged);
  if (auto* event = FProject->OnBeforeStepChange(); event != nullptr && event->HasHandler(beforeStepChange))
    event->RemoveHandler(beforeStepChange);
}

void TVisualizationData::ProjectBeforeStepChange(int newStep, int newPhase) {
  FVisibilityManager->States().BeforeStepChange(newStep, newPhase);
}

// The visibility states move to the step before the renderer takes its material points.
void TVisualizationData::ProjectStepChanged(int step, int phase) {
  FVisibilityManager->States().StepChanged(step, phase);
  if (FProject->IsMaterialPointProject()) UpdateMPMVisualization();
}

void TVisualizationData::UpdateMPMVisualization() {
  // The cast gives null for a missing renderer as well as for one of another type; both cases do
  // nothing. The results may be null when the step has no material points.
  if (auto* renderer = dynamic_cast<plot::opengl::TOpenGLRenderer*>(FRenderer.get()))
    renderer->SetupMPMVisualization(FProject->MPMResults());
}

// Does no BeginUpdate of its own; the constructor brackets the call. Settings are read from the
// shared instance at the moment of the call, so a later change there needs another call.
void TVisualizationData::ApplyGlobalSettings() {
  const TGlobalSettings& settings = TGlobalSettings::Instance();
  plot::IVisibilityStates& states = FVisibilityManager->States();
  // Shown entities follow their activity; hidden ones are hidden by hand.
  const auto showOrHide = [&states](plot::TGlobalEntityKind kind, bool shown) {
    if (shown)
      states.SetAutomaticStateOf(kind, true);
    else
      states.SetVisibilityOf(kind, false);
  };
  showOrHide(plot::TGlobalEntityKind::gekNodeGroups, settings.DisplayNodes());
  showOrHide(plot::TGlobalEntityKind::gekStressPointGroups, settings.DisplayStressPoints());
  // Unlike the kinds handled by showOrHide, structures are not hidden when the switch is off: they
  // go back to following their activity. With the switch on they are forced visible, inactive ones
  // included.
  if (settings.DisplayDisabledStructures())
    states.SetVisibilityOf(plot::TGlobalEntityKind::gekStructures, true);
  else
    states.SetAutomaticStateOf(plot::TGlobalEntityKind::gekStructures, true);
  // Without reaction forces in the project their state is left untouched.
  if (FProject->HasReactionForces())
    showOrHide(plot::TGlobalEntityKind::gekReactionForces, settings.DisplayReactionForces());
}

// The result points into the current visibility states, so it must not be kept across a
// replacement such as TakeVisibilityStatesOf.
IEntityVisibilityEditor* TVisualizationData::VisibilityEditor() const {
  return dynamic_cast<IEntityVisibilityEditor*>(&FVisibilityManager->States());
}

IEntityFilterEditor* TVisualizationData::FilterEditor() const {
  return dynamic_cast<IEntityFilterEditor*>(&FVisibilityManager->States());
}

void TVisualizationData::VisibleSelectionChanged() {
  // Null while the constructor applies the global settings; changes announced then have nothing to
  // rebuild.
  if (FVisualization) FVisualization->Initialize();
}

void TVisualizationData::CenterLineAdded(results::TStructuralForcesCenterLine* centerLine) {
  // Runs before the notification, so listeners find the view already rebuilt with the line.
  ReInitialize();
  FSFCenterLineAdded.Notify()(this, centerLine);
}

void TVisualizationData::SwitchProjectManager(IVisualizationProject* projectManager) {
  auto* project = dynamic_cast<IViewDataProject*>(projectManager);
  // A null argument also ends here. The check comes before any change, so a refused switch leaves
  // the view on its old project.
  if (project == nullptr) throw std::invalid_argument("A plot view can only move to the project of a plot view");
  // The old project's step events no longer reach this view.
  DetachProjectEvents();
  // The base keeps a project pointer of its own. Both must change together, or ProjectManager()
  // and Project() would name different projects.
  TVisualizationDataBase::SwitchProjectManager(project);
  FProject = project;
  if (FVisualization) FVisualization->SwitchProject(*project);
  // The states are kept and only pointed at the new entity model, so what the user hid is carried
  // over.
  project->AdoptVisibilityStates(FVisibilityManager->States());
  AttachProjectEvents();
  // The look-ups of the old project must not outlive it.
  InstallParameterInfoGetters();
}

void TVisualizationData::InstallParameterInfoGetters() {
  // The project returns this by value, so its look-ups can be moved out.
  TDisplayManProjectData data = FProject->DisplayProjectData();
  FDisplayManager->SetStateParamInfoGetter(std::move(data.GetStateParameterData));
  FDisplayManager->SetCalcParamInfoGetter(std::move(data.GetCalcParameterData));
}

void TVisualizationData::RecreatePlotDataAndWorld() {
  // The renderer holds the parts replaced below.
  FRenderer.reset();
  FPlotData = std::make_unique<plot::TPlotData>();
  // The camera starts anew and keeps nothing of the old one's position. Mesh diagonal and smallest
  // element are not set here either; they arrive with the next UpdateModelExtents.
  if (FProject->Is3D())
    FPlotWorld = std::make_unique<plot::TPlotWorldGimbleLockZTop>();
  else
    FPlotWorld = std::make_unique<plot::TPlotWorld2D>();
  FPlotOutputSettings = std::make_unique<plot::TPlotOutputSettings>();
  // The builder borrows these objects and its old pointers went stale with the assignments above,
  // so the new ones must be handed over before the renderer is made.
  if (FVisualization) {
    FVisualization->SetPlotData(FPlotData.get());
    FVisualization->SetPlotWorld(FPlotWorld.get());
    FVisualization->SetPlotOutputSettings(FPlotOutputSettings.get());
  }
  CreateRenderer();
}

void TVisualizationData::DropRenderer() {
  // A builder that removes its items as it goes must not reach the freed
  // renderer.
  if (FVisualization) FVisualization->SetRenderer(nullptr);
  // Leaves FRenderer null, so a second call is harmless, as when SetVisualization drops the
  // renderer and CreateRenderer does so again.
  FRenderer.reset();
}

void TVisualizationData::CreateRenderer() {
  DropRenderer();
  // The renderers only read the colour table.
  auto* colors = const_cast<plot::TColorManager*>(&FProject->ColorManager());
  // The renderer reads the builder's own item collection, so it cannot be kept when the builder is
  // replaced. The local variable keeps the OpenGL type because SetupMPMVisualization is called on
  // it before it is stored as a plain TRenderer.
  std::unique_ptr<plot::opengl::TOpenGLRenderer> renderer = plot::opengl::CreateRendererInstance(
      FProject->Is3D(), colors, FVisualization ? &FVisualization->VisualizationItems() : nullptr,
      FProject->RenderSettings());
  if (FProject->IsMaterialPointProject()) renderer->SetupMPMVisualization(FProject->MPMResults());
  FRenderer = std::move(renderer);
  FRenderer->SetPlotData(FPlotData.get());
  FRenderer->SetPlotWorld(FPlotWorld.get());
  FRenderer->SetPlotOutputSettings(FPlotOutputSettings.get());
  // Comes last, so the builder receives a renderer that already has its scene, camera and
  // settings.
  if (FVisualization) FVisualization->SetRenderer(FRenderer.get());
}

void TVisualizationData::SetVisualization(std::unique_ptr<TVisualizationBase> value) {
  // The renderer keeps primitive renderers of the old builder's items.
  DropRenderer();
  // Frees the old builder, already detached from the renderer. A null value is allowed and leaves
  // a view whose renderer has no items.
  FVisualization = std::move(value);
  if (FVisualization) {
    FVisualization->SetPlotData(FPlotData.get());
    FVisualization->SetPlotWorld(FPlotWorld.get());
    FVisualization->SetPlotOutputSettings(FPlotOutputSettings.get());
    FVisualization->SetPlotAnnotations(FLocalPlotAnnotations.get(), nullptr);
  }
  CreateRenderer();
  UpdateModelExtents();
}

// The subclass hook runs first and the builder last, so the builder starts on a display manager
// that already has its mesh diagonal and look-ups.
void TVisualizationData::Initialize() {
  DoInitialize();
  FDisplayManager->SetMeshDiagonal(FProject->Model().MeshDiag());
  InstallParameterInfoGetters();
  UpdateTitle();
  if (FVisualization) FVisualization->Initialize();
}

// Leaves the mesh diagonal and the look-ups as Initialize set them; only title and builder are
// redone after the hook.
void TVisualizationData::ReInitialize() {
  DoReInitialize();
  UpdateTitle();
  if (FVisualization) FVisualization->Initialize();
}

std::string TVisualizationData::GetUnitText() const {
  return FProject->UnitText(FDisplayManager->MainContourType(), FDisplayManager->StateParameterIndex());
}

std::string TVisualizationData::GetScaleAndStepText() const {
  TScaleTextInput input;
  input.MainContourType = FDisplayManager->MainContourType();
  // Factor and scaling type are both read for this one group, so they describe the same scale.
  const model::TScaleGroup group = FDisplayManager->GetScaleGroup();
  input.Scalable = true;
  input.ScaleFactor = FDisplayManager->ScaleFactors().GetScaleFactor(group);
  input.ScalingType = FDisplayManager->ScaleFactors().GetScalingType(group);
  input.IsDisplacement = model::IsDisplacementContourType(input.MainContourType);
  input.StepTimeText = FProject->FormattedStepTime();
  input.Animation = FAnimation;
  input.StepNumber = FProject->CurrentStepNumber();
  // The qualified name picks the free function; unqualified, it would find this member, which
  // takes no argument.
  return visualization::GetScaleAndStepText(input);
}

// Besides returning the lines it sets switches and colours on the title drawer, so a call is not a
// mere query. For other reports only IsPlasticPointsTitle is cleared; the Paint switches keep
// their last values.
TTitleTextArray TVisualizationData::DetermineTitleText() {
  TTitleTextArray lines;
  lines[0] = FDisplayManager->GetTitle() + GetScaleAndStepText();
  DetermineRangeLines(*FDisplayManager, GetUnitText(), lines);
  const reports::TFlagManager* flags = FDisplayManager->FlagManager();
  // The key belongs to the plastic-point reports alone: the view's flags
  // keep the plastic-point switches a plastic-point plot turned on when
  // the view goes on to another result, so they cannot tell.
  const reports::TReportInformation* report = FDisplayManager->DisplayType();
  const bool plastic = flags != nullptr && report != nullptr && report->HasPlasticPoints();
  FTitleDrawer->IsPlasticPointsTitle = plastic;
  if (plastic) {
    // Taken again at each title, as the colour table or the project may have changed since
    // construction.
    GivePlasticPointColors(*FTitleDrawer, FProject->ColorManager());
    const auto set = [flags](int flag) { return flags->IsGeometryFlagSet(flag); };
    // Five kinds are painted when either of two flags 36 apart is set: 40 or 76 for failure, 41 or
    // 77 for tension cut-off. The local directions and liquefaction have one flag each.
    FTitleDrawer->PaintFailurePoint = set(40) || set(76);
    FTitleDrawer->PaintCap = set(42) || set(78);
    FTitleDrawer->PaintTensionCutOff = set(41) || set(77);
    FTitleDrawer->PaintHardening = set(44) || set(80);
    FTitleDrawer->PaintCapHardening = set(43) || set(79);
    FTitleDrawer->PaintFailureDirection1 = set(88);
    FTitleDrawer->PaintFailureDirection2 = set(89);
    FTitleDrawer->PaintFailureDirectionBoth = set(90);
    FTitleDrawer->PaintLiquefaction = set(92);
    // Overwrites what DetermineRangeLines wrote to these three lines; only the title in lines[0]
    // is kept.
    lines[1] = lines[2] = lines[3] = "XXX";
  }
  return lines;
}

void TVisualizationData::UpdateTitle() { FTitleDrawer->SetTitleText(DetermineTitleText()); }

void TVisualizationData::UpdateModelExtents() {
  FPlotOutputSettings->SmallestElement = FProject->SmallestElement();
  FPlotWorld->SetMeshDiag(FProject->Model().MeshDiag());
}

// Legend and title both take the unit from GetUnitText, so they are refreshed together and show
// the same unit.
void TVisualizationData::MinMaxChanged() {
  FLegendDrawer->SetLegendParameters(GetUnitText(), FDisplayManager->LegendData().GetUnitExponent(),
                                     FDisplayManager->GetLegendMode());
  UpdateTitle();
  UpdateModelExtents();
}

// A pugi node is a handle, so the copy of root still writes into the caller's document.
void TVisualizationData::SaveToXML(pugi::xml_node root) const {
  FDisplayManager->SaveToXML(root);
  FPlotWorld->SaveToXML(root);
  FVisibilityManager->SaveToXML(root);
  plot::TPlotAnnotationListPersister::SaveToXML(*FLocalPlotAnnotations, root, "PlotAnnotations");
  FCenterLineVisualizationData->SaveToXML(root);
}

void TVisualizationData::LoadFromXML(const pugi::xml_node& root) {
  // Read first: an unknown report raises here before the other parts are touched, and UseSmoothing
  // further down has to be the loaded value.
  FDisplayManager->LoadFromXML(root, FProject->ReportCatalogue());
  FPlotWorld->LoadFromXML(root);
  FVisibilityManager->LoadFromXML(root);
  // The persister empties the list before it looks for the element: a view
  // node without annotations keeps the ones the view has.
  const pugi::xml_node annotations =
      root.find_node([](const pugi::xml_node& node) { return std::string_view(node.name()) == "PlotAnnotations"; });
  // find_node searches all descendants, not just direct children, and returns an empty node that
  // tests false when nothing matches.
  if (annotations)
    plot::TPlotAnnotationListPersister::LoadFromXML(*FLocalPlotAnnotations, root, FProject->AnnotationNodes(),
                                                    "PlotAnnotations");
  FCenterLineVisualizationData->LoadFromXML(root, FDisplayManager->UseSmoothing());
}

std::unique_ptr<TVisualizationDataBase> TVisualizationData::Clone() const {
  std::unique_ptr<TVisualizationData> copy = CreateCopy();
  // CreateCopy makes an empty view, so the state is carried over piece by piece from here on.
  CopyDisplayState(*FDisplayManager, *copy->FDisplayManager, FProject->ReportCatalogue());
  copy->FPlotWorld->Assign(*FPlotWorld);
  // Goes through SetVisibilityManager so that the change handler and the answering pointer are
  // those of the copy; Clone gives it states of its own.
  copy->SetVisibilityManager(FVisibilityManager->Clone());
  copy->FLocalPlotAnnotations->Assign(*FLocalPlotAnnotations);
  // A copy starts as a still view even when this one is being animated.
  copy->FAnimation = false;
  copy->UpdateModelExtents();
  return copy;
}

}  // namespace vrk::visualization
