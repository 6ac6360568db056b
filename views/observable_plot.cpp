/*
 * Lets scripts read and change one plot view, and keeps the view's form informed. Property reads
 * and writes go through accessors to fields of the plot or to the borrowed view data. A changed
 * result or plot type returns through SubObjectChanged, which raises the matching event unless one
 * of the silent setters has set FDisableEvents. Step and phase are either held by the plot or
 * passed on to the project, and CreateGraphic uses them to choose the stage it draws. The zoom and
 * pan operations all end in ZoomToPixels, which moves the camera and then announces it.
 */
#include "views/observable_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/definitions/from_property.h"
#include "objectmodel/errors.h"
#include "views/observable_plot_types.h"

namespace vrk::views {

// The scripting keys of the plot, in declaration order after PlotType.
struct TObservablePlotKeys {
  using TBooleanKey = objectmodel::TAccessorProperty<TObservablePlot, model::TIPBooleanFromProperty, bool>;
  using TObjectKey =
      objectmodel::TAccessorProperty<TObservablePlot, model::TIPVrkObjectFromProperty, objectmodel::TVrkObject*>;
  using TTextKey = objectmodel::TAccessorProperty<TObservablePlot, model::TIPTextFromProperty, std::string>;
  using TNumberKey = objectmodel::TAccessorProperty<TObservablePlot, model::TIPDoubleFromProperty, double>;

  // The setter stores the value and asks for no redraw; ExportSwitches picks the fields up when a
  // picture is exported.
  static TBooleanKey Field(const char* name, const char* caption, bool TObservablePlot::*field) {
    return TBooleanKey(
        name, {.caption = caption}, [field](const TObservablePlot& plot) { return plot.*field; },
        [field](TObservablePlot& plot, const bool& value) { plot.*field = value; });
  }
  // These switches live in the view's flag manager and not in the plot: without one they read as
  // false, and writing them raises EVrkException.
  static TBooleanKey ViewFlag(const char* name, const char* caption, reports::TViewFlag flag) {
    return TBooleanKey(
        name, {.caption = caption}, [flag](const TObservablePlot& plot) { return plot.GetViewFlag(flag); },
        [flag](TObservablePlot& plot, const bool& value) { plot.SetViewFlag(flag, value); });
  }

  // There is no setter because the plot owns the settings object: a script changes its contents
  // but cannot replace it. The getter hands out a borrowed pointer.
  static inline const TObjectKey LegendSettings{
      "LegendSettings",
      {.caption = "Legend settings", .readOnly = true, .objectClass = &TLegendSettings::StaticClass},
      [](const TObservablePlot& plot) -> objectmodel::TVrkObject* { return plot.FLegendSettings.get(); }};
  static inline const TObjectKey MeshSettings{
      "MeshSettings",
      {.caption = "Mesh settings", .readOnly = true, .objectClass = &TMeshSettings::StaticClass},
      [](const TObservablePlot& plot) -> objectmodel::TVrkObject* { return plot.FMeshSettings.get(); }};
  static inline const TBooleanKey DrawFrame = Field("DrawFrame", "Draw frame", &TObservablePlot::FDrawFrame);
  static inline const TBooleanKey DrawProjectDirectory =
      Field("DrawProjectDirectory", "Draw project directory", &TObservablePlot::FDrawProjectDirectory);
  static inline const TBooleanKey DrawTitle = ViewFlag("DrawTitle", "Draw title", reports::vfTitle);
  static inline const TBooleanKey DrawLegend = ViewFlag("DrawLegend", "Draw legend", reports::vfLegend);
  static inline const TBooleanKey DrawRulers = ViewFlag("DrawRulers", "Draw rulers", reports::vfRulers);
  static inline const TBooleanKey DrawAxes = ViewFlag("DrawAxes", "Draw axes", reports::vfAxes);
  static inline const TBooleanKey DrawLogo = Field("DrawLogo", "Draw logo", &TObservablePlot::FDrawLogo);
  static inline const TObjectKey Step{
      "Step",
      {.caption = "Step", .objectClass = &model::TCalculationStep::StaticClass},
      [](const TObservablePlot& plot) -> objectmodel::TVrkObject* { return plot.Step(); },
      [](TObservablePlot& plot, objectmodel::TVrkObject* const& value) {
        plot.SetStep(objectmodel::CheckedCast<model::TCalculationStep>(value));
      }};
  static inline const TObjectKey Phase{
      "Phase",
      {.caption = "Phase", .objectClass = &model::TCalculationPhase::StaticClass},
      [](const TObservablePlot& plot) -> objectmodel::TVrkObject* { return plot.Phase(); },
      [](TObservablePlot& plot, objectmodel::TVrkObject* const& value) {
        plot.SetPhase(objectmodel::CheckedCast<model::TCalculationPhase>(value));
      }};
  static inline const TTextKey ProjectDescription{
      "ProjectDescription",
      {.caption = "Project description"},
      [](const TObservablePlot& plot) { return plot.FProjectDescription; },
      [](TObservablePlot& plot, const std::string& value) { plot.FProjectDescription = value; }};

  // The factor of one scaling type of the view's scale group; writing also
  // makes that type the group's scaling.
  static TNumberKey ScaleFactorOfType(const char* name, const char* caption, plot::TScalingType type) {
    // The getter returns the factor stored for this type even while the group uses another scaling
    // type.
    return TNumberKey(
        name, {.caption = caption},
        [type](const TObservablePlot& plot) {
          const visualization::TDisplayManager& display = plot.Display();
          return display.ScaleFactors().GetScaleFactorOfType(display.GetScaleGroup(), type);
        },
        [type](TObservablePlot& plot, const double& value) {
          visualization::TDisplayManager& display = plot.Display();
          // The group is read once so that the scaling type and the factor are written to the same
          // group.
          const model::TScaleGroup group = display.GetScaleGroup();
          display.ScaleFactors().SetScalingType(group, type);
          display.ScaleFactors().SetScaleFactorOfType(group, type, value);
          // Comes after both writes, so the redraw sees the new type together with its factor.
          plot.ViewSettingsChanged();
        });
  }
  // This key and LogScaleFactor select the scaling of the same group, so whichever is written last
  // decides: ScaleFactor followed by LogScaleFactor leaves stLogManualScaling in force.
  static inline const TNumberKey ScaleFactor = ScaleFactorOfType("ScaleFactor", "Scale factor", plot::stManualScaling);
  static inline const TBooleanKey IgnoreDiscontinuities{
      "IgnoreDiscontinuities",
      {.caption = "Ignore discontinuities"},
      [](const TObservablePlot& plot) { return plot.Display().IgnoreDiscontinuities(); },
      [](TObservablePlot& plot, const bool& value) {
        plot.Display().SetIgnoreDiscontinuities(value);
        plot.ViewSettingsChanged();
      }};
  static inline const TNumberKey LogScaleFactor =
      ScaleFactorOfType("LogScaleFactor", "Logarithmic scale factor", plot::stLogManualScaling);
};

namespace {

// A function-local static is constructed on the first call, so the factory can be installed or
// read at any point of start-up without depending on the order of static initialisation.
TObservablePlot::TPictureRendererFactory& PictureRendererFactory() {
  static TObservablePlot::TPictureRendererFactory factory;
  return factory;
}

}  // namespace

void TObservablePlot::SetPictureRendererFactory(TPictureRendererFactory factory) {
  PictureRendererFactory() = std::move(factory);
}

// An undefined contour type is resolved once, here, from the view's main one; without a view it
// stays ctUndefined. The values reach the ResultType property later, in InitializeNewObject.
TObservablePlot::TObservablePlot(objectmodel::TVrkObjectManager* manager, visualization::TVisualizationData* viewData,
                                 TAvailablePlotTypes availablePlotTypes, model::TCalculationPhase* phase,
                                 model::TContourType contourType, model::TStructureType structureType)
    : TVrkObservableObject(manager),
      FViewData(viewData),
      FStructureType(structureType),
      FInitialContourType(contourType == model::ctUndefined && viewData != nullptr
                              ? viewData->DisplayManager().MainContourType()
                              : contourType),
      FAvailablePlotTypes(std::move(availablePlotTypes)) {
  // Keeps the set from ever being empty. Only Types is filled in and Default stays as passed; a
  // default-constructed TAvailablePlotTypes has ptNone there too.
  if (FAvailablePlotTypes.Types.empty()) FAvailablePlotTypes.Types = {plot::ptNone};
  FPlotType = FAvailablePlotTypes.Default;
  // The factory is asked only during construction. Without a view or a factory the renderer stays
  // empty, and CreateGraphic returns no picture until one is assigned.
  if (viewData != nullptr && PictureRendererFactory()) PictureRenderer = PictureRendererFactory()(*viewData);
  // Both settings objects are created even without a view; they then receive null for the legend
  // data and the flags.
  plot::TLegendData* legend = viewData != nullptr ? &viewData->DisplayManager().LegendData() : nullptr;
  reports::TFlagManager* flags = viewData != nullptr ? viewData->DisplayManager().FlagManager() : nullptr;
  FLegendSettings = objectmodel::VrkNew<TLegendSettings>(manager, legend);
  // A legend setting written by a script takes the same redraw path as a scale factor.
  FLegendSettings->OnSet = [this] { ViewSettingsChanged(); };
  FMeshSettings = objectmodel::VrkNew<TMeshSettings>(manager, flags);
  // FPhaseBehavior still has its initial pbPlotPhase here, so the phase and its last step are only
  // stored. Under pbProjectPhase this call would change the project's current stage.
  SetPhase(phase);
  // Registration comes last: if an earlier step throws, the destructor does not run and nothing
  // would unregister the plot.
  runtime::TMulticastEventManager::Register(this);
}

// The body runs before the members are destroyed, so the plot is unregistered while its events
// still exist.
TObservablePlot::~TObservablePlot() { runtime::TMulticastEventManager::Unregister(this); }

// Runs for the class and not for one plot, so the accessors below find their plot through
// property.Owner(). The order of the Add calls is the order of the declarations.
void TObservablePlot::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  list.Add(std::make_unique<objectmodel::TVrkIntrinsicPropertyDeclaration>(
      "ResultType", visualization::TIPResultTypeValue::StaticClass(), objectmodel::TVrkIntrinsicPropertyConfig{},
      "Result type"));
  std::vector<std::string> codes;
  // The position of a code in the list equals the numeric value of its plot type.
  // RestrictPlotTypeValues and SetPlotTypeSilently rely on this when they pass enum values as
  // integers.
  for (int i = 0; i < plot::kPlotTypeCount; ++i) codes.push_back(PlotTypeCode(static_cast<plot::TPlotType>(i)));
  list.Add(std::make_unique<objectmodel::TIPEnumeration_DerivedExternalDeclaration>(
      "PlotType", objectmodel::TIPEnumeration_DerivedExternal::StaticClass(),
      objectmodel::TVrkIntrinsicPropertyConfig{}, codes,
      [](const objectmodel::TVrkIntrinsicProperty& property) {
        return static_cast<std::int32_t>(objectmodel::CheckedCast<TObservablePlot>(property.Owner())->FPlotType);
      },
      [](objectmodel::TVrkIntrinsicProperty& property, std::int32_t value) {
        auto* plot = objectmodel::CheckedCast<TObservablePlot>(property.Owner());
        // The check precedes the assignment, so a refused write leaves FPlotType as it was.
        property.CheckOwnerNotReadOnly();
        plot->FPlotType = static_cast<plot::TPlotType>(value);
        // Must follow the assignment: SubObjectChanged announces FPlotType, and an earlier call
        // would send the old value.
        property.Changed();
      },
      "Plot type"));
  // The list holds pointers to the base class, so keys of different value types can share one loop
  // without being copied or sliced.
  for (const objectmodel::TPropertyKeyBase* key : std::initializer_list<const objectmodel::TPropertyKeyBase*>{
           &TObservablePlotKeys::LegendSettings, &TObservablePlotKeys::MeshSettings, &TObservablePlotKeys::DrawFrame,
           &TObservablePlotKeys::DrawProjectDirectory, &TObservablePlotKeys::DrawTitle,
           &TObservablePlotKeys::DrawLegend, &TObservablePlotKeys::DrawRulers, &TObservablePlotKeys::DrawAxes,
           &TObservablePlotKeys::DrawLogo, &TObservablePlotKeys::ProjectDescription, &TObservablePlotKeys::Step,
           &TObservablePlotKeys::Phase})
    key->AddTo(list);
  // The codes stand in enumerator order: index 0 is pbProjectPhase and index 1 is pbPlotPhase.
  list.Add(std::make_unique<objectmodel::TIPEnumeration_DerivedExternalDeclaration>(
      "PhaseBehaviour", objectmodel::TIPEnumeration_DerivedExternal::StaticClass(),
      objectmodel::TVrkIntrinsicPropertyConfig{}, std::vector<std::string>{"ProjectPhase", "PlotPhase"},
      [](const objectmodel::TVrkIntrinsicProperty& property) {
        return static_cast<std::int32_t>(objectmodel::CheckedCast<TObservablePlot>(property.Owner())->FPhaseBehavior);
      },
      [](objectmodel::TVrkIntrinsicProperty& property, std::int32_t value) {
        auto* plot = objectmodel::CheckedCast<TObservablePlot>(property.Owner());
        property.CheckOwnerNotReadOnly();
        plot->FPhaseBehavior = static_cast<TPhaseBehavior>(value);
        plot->CheckPhaseBehavior();
        property.Changed();
      },
      "Phase behaviour"));
  // Added in a second loop because these keys are declared after PhaseBehaviour.
  for (const objectmodel::TPropertyKeyBase* key : std::initializer_list<const objectmodel::TPropertyKeyBase*>{
           &TObservablePlotKeys::ScaleFactor, &TObservablePlotKeys::LogScaleFactor,
           &TObservablePlotKeys::IgnoreDiscontinuities})
    key->AddTo(list);
}

// Only one path runs: an installed hook takes the place of ReInitialize, so it has to bring about
// the redraw itself. With neither a hook nor a view nothing happens.
void TObservablePlot::ViewSettingsChanged() {
  if (OnViewSettingsChanged)
    OnViewSettingsChanged();
  else if (FViewData != nullptr)
    FViewData->ReInitialize();
}

// Carries what the constructor kept in fields over to the properties: the contour and structure
// type go into ResultType, the available plot types into the values PlotType offers.
void TObservablePlot::InitializeNewObject() {
  TVrkObservableObject::InitializeNewObject();
  visualization::TIPResultTypeValue& resultType = ResultType();
  resultType.SetContourType(FInitialContourType);
  resultType.SetStructureType(FStructureType);
  resultType.SetFilterStructureType(FStructureType);
  RestrictPlotTypeValues();
}

// Needs the property to be declared under exactly this name; a property of another class raises
// std::bad_cast.
visualization::TIPResultTypeValue& TObservablePlot::ResultType() const {
  return dynamic_cast<visualization::TIPResultTypeValue&>(*GetIntrinsicPropertyByName("ResultType"));
}

void TObservablePlot::RestrictPlotTypeValues() {
  auto* property = dynamic_cast<objectmodel::TIPEnumeration*>(GetIntrinsicPropertyByName("PlotType"));
  if (property == nullptr) return;
  std::vector<int> enabled;
  // The set yields its types in ascending order and without duplicates, so the list is sorted and
  // unique.
  for (plot::TPlotType type : FAvailablePlotTypes.Types) enabled.push_back(static_cast<int>(type));
  // Which values an enumeration offers is recorded like a change of it.
  objectmodel::TVrkObjectManager* manager = GetObjectManager();
  // Without a manager there is no snapshot to open, so the values are restricted directly.
  if (manager == nullptr) return property->EnableValuesExclusively(enabled);
  manager->UndoBeginSnapshot("Restrict plot types");
  try {
    property->EnableValuesExclusively(enabled);
  } catch (...) {
    // Closes the snapshot before the exception leaves, so that each begin has its end.
    manager->UndoEndSnapshot();
    throw;
  }
  manager->UndoEndSnapshot();
}

void TObservablePlot::SubObjectChanged(objectmodel::TRootObject* subObject) {
  // One flag silences both announcements; the property itself has already changed by then.
  if (FDisableEvents) return;
  if (const auto* resultType = dynamic_cast<const visualization::TIPResultTypeValue*>(subObject)) {
    // StateIndex is 0 for every quantity but the state parameters.
    FOnResultTypeChanged.Notify()(plot::TPlotContourChangeInfo(resultType->ContourType(), resultType->StateIndex()));
  } else if (dynamic_cast<objectmodel::TIPEnumeration*>(subObject) != nullptr) {
    FOnPlotTypeChanged.Notify()(FPlotType);
  }
}

// Leaves the flag false on return, whatever it was before, so this is the outermost of the silent
// setters; SetPlotTypeSilently can run nested inside it.
void TObservablePlot::SetContourTypeSilently(model::TContourType contourType, TAvailablePlotTypes availablePlotTypes) {
  FDisableEvents = true;
  try {
    ResultType().SetContourType(contourType);
    SetAvailablePlotTypesSilently(std::move(availablePlotTypes));
  } catch (...) {
    FDisableEvents = false;
    throw;
  }
  FDisableEvents = false;
}

void TObservablePlot::SetPlotTypeSilently(plot::TPlotType plotType) {
  // The earlier value is restored instead of false, because this also runs within
  // SetContourTypeSilently, whose silence must last until that method ends.
  const bool disabled = FDisableEvents;
  FDisableEvents = true;
  try {
    dynamic_cast<objectmodel::TIPEnumeration&>(*GetIntrinsicPropertyByName("PlotType"))
        .SetIntValue(static_cast<std::int32_t>(plotType));
  } catch (...) {
    FDisableEvents = disabled;
    throw;
  }
  FDisableEvents = disabled;
}

void TObservablePlot::SetAvailablePlotTypesSilently(TAvailablePlotTypes availablePlotTypes) {
  FAvailablePlotTypes = std::move(availablePlotTypes);
  if (FAvailablePlotTypes.Types.empty()) FAvailablePlotTypes.Types = {plot::ptNone};
  // The new types are enabled first, so the property already offers them when the default is
  // selected below.
  RestrictPlotTypeValues();
  // A current type that is still offered is kept, even when it is not the new default.
  if (!FAvailablePlotTypes.Types.contains(FPlotType)) SetPlotTypeSilently(FAvailablePlotTypes.Default);
}

// Merges two sources into one copy: the plot's own fields and the view's flags. Without a view the
// title, legend and rulers come out as false.
TImageExportSwitches TObservablePlot::ExportSwitches() const {
  TImageExportSwitches switches;
  switches.DrawFrame = FDrawFrame;
  switches.DrawProjectDirectory = FDrawProjectDirectory;
  switches.DrawTitle = GetViewFlag(reports::vfTitle);
  switches.DrawLegend = GetViewFlag(reports::vfLegend);
  switches.DrawRulers = GetViewFlag(reports::vfRulers);
  switches.DrawLogo = FDrawLogo;
  switches.ProjectDescription = FProjectDescription;
  return switches;
}

bool TObservablePlot::ExportImage(const std::filesystem::path& path, int width, int height, bool overwrite,
                                  std::string& error) const {
  TImageExportTarget target;
  target.File = path;
  target.Overwrite = overwrite;
  // Asked for on each export, so the list reflects the project as it is at that moment.
  if (ProtectedPaths) target.Protected = ProtectedPaths();
  // The record is made once from the requested height, while the size to draw comes from
  // ExportImageFile through w and h. The lambda borrows the record and may only be called during
  // this method.
  const visualization::TPrintRecord record = ExportPrintRecord(ExportSwitches(), height);
  return ExportImageFile(
      target, width, height, [&](int w, int h) { return CreateGraphic(record, w, h); }, error);
}

std::optional<std::string> TObservablePlot::CreateGraphic(const visualization::TPrintRecord& record, int width,
                                                          int height) const {
  if (!PictureRenderer) return std::nullopt;
  CheckPhaseBehavior();
  // No stage switch is needed when the plot follows the project or has no step of its own; the
  // picture then shows the current stage.
  if (FPhaseBehavior != pbPlotPhase || FStep == nullptr) return PictureRenderer(record, width, height);
  visualization::TDisplayManager* display = FViewData != nullptr ? &FViewData->DisplayManager() : nullptr;
  // The earlier lock state is remembered so that a range that was already locked stays locked
  // afterwards.
  const bool wasLocked = display != nullptr && display->MinMaxLocked();
  // Locked before the stage changes and released after it has changed back, so the switch to
  // another step does not move the legend range.
  if (display != nullptr) display->SetMinMaxLocked(true);
  std::optional<std::string> picture;
  bool back = false;
  try {
    back = FStep->ExecuteInStage([&] { picture = PictureRenderer(record, width, height); });
  } catch (...) {
    if (display != nullptr) display->SetMinMaxLocked(wasLocked);
    throw;
  }
  if (display != nullptr) display->SetMinMaxLocked(wasLocked);
  // The picture may have been drawn by now, but it is dropped when the project did not return to
  // its former stage.
  if (!back) return std::nullopt;
  return picture;
}

// The enum is stored in a std::uint8_t, so a cast can give it values from 2 to 255. They have to
// be stopped here, because the branches in the callers treat everything other than pbPlotPhase as
// the project's phase.
void TObservablePlot::CheckPhaseBehavior() const {
  if (FPhaseBehavior != pbProjectPhase && FPhaseBehavior != pbPlotPhase)
    throw objectmodel::EVrkException("Invalid TPhaseBehavior value " +
                                     std::to_string(static_cast<int>(FPhaseBehavior)));
}

model::TCalculationStep* TObservablePlot::Step() const {
  CheckPhaseBehavior();
  if (FPhaseBehavior == pbPlotPhase || FStep == nullptr) return FStep;
  // The plot's own step only serves as the way to the project's current stage. If that stage is
  // not a calculation step, the cast gives null.
  return dynamic_cast<model::TCalculationStep*>(FStep->GetCurrentStage());
}

model::TCalculationPhase* TObservablePlot::Phase() const {
  CheckPhaseBehavior();
  if (FPhaseBehavior == pbPlotPhase || FPhase == nullptr) return FPhase;
  // Works like Step: a current stage that is not a phase gives null.
  return dynamic_cast<model::TCalculationPhase*>(FPhase->GetCurrentStage());
}

void TObservablePlot::SetStep(model::TCalculationStep* value) {
  CheckPhaseBehavior();
  if (value == nullptr) {
    // Null clears both pointers under either behaviour, so no phase is left behind without its
    // step.
    FStep = nullptr;
    FPhase = nullptr;
  } else if (FPhaseBehavior == pbPlotPhase) {
    FStep = value;
    FPhase = value->ParentPhase();
  } else {
    // Only the project changes here; FStep and FPhase keep their values. A plot without a step of
    // its own therefore still returns null from Step() afterwards.
    value->ChangeStage();
  }
}

void TObservablePlot::SetPhase(model::TCalculationPhase* value) {
  CheckPhaseBehavior();
  if (value == nullptr) {
    FStep = nullptr;
    FPhase = nullptr;
  } else if (FPhaseBehavior == pbPlotPhase) {
    // The count is tested first so that Last() is not called on an empty list.
    auto* last = value->Steps().Count() > 0 ? dynamic_cast<model::TCalculationStep*>(value->Steps().Last()) : nullptr;
    // A phase is kept only together with a step: if it has none, both pointers become null.
    FPhase = last != nullptr ? value : nullptr;
    FStep = last;
  } else {
    value->ChangeStage();
  }
}

// A missing view or flag manager counts as a cleared flag, which lets ExportSwitches work for a
// plot without a view. SetViewFlag raises an exception in the same case.
bool TObservablePlot::GetViewFlag(reports::TViewFlag flag) const {
  const reports::TFlagManager* flags = FViewData != nullptr ? FViewData->DisplayManager().FlagManager() : nullptr;
  return flags != nullptr && flags->IsViewFlagSet(flag);
}

void TObservablePlot::SetViewFlag(reports::TViewFlag flag, bool value) {
  reports::TFlagManager* flags = FViewData != nullptr ? FViewData->DisplayManager().FlagManager() : nullptr;
  if (flags == nullptr) throw objectmodel::EVrkException("The plot has no view flags");
  if (value)
    flags->AddViewFlag(flag);
  else
    flags->RemoveViewFlag(flag);
}

void TObservablePlot::ResetView() {
  if (FViewData == nullptr) return;
  // The angles are multiples of pi: -0.15 pi is -27 degrees and -0.2 pi is -36 degrees.
  FViewData->PlotWorld().SetViewPoint(kResetViewAngle1, kResetViewAngle2);
  FOnCameraChanged.Notify()(this);
}

// Used by the scale and discontinuity keys for reading as well as writing, so even reading them
// raises an exception on a plot without a view.
visualization::TDisplayManager& TObservablePlot::Display() const {
  if (FViewData == nullptr) throw objectmodel::EVrkException("The plot has no view");
  return FViewData->DisplayManager();
}

void TObservablePlot::ZoomToPixels(const geometry::TVrkPointRec& lower, const geometry::TVrkPointRec& upper) {
  if (FViewData == nullptr) return;
  const auto pixel = [](double value) {
    // std::round takes halves away from zero: 10.5 becomes 11 and -10.5 becomes -11.
    const double rounded = std::round(value);
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined. The negated form also rejects NaN, for which both comparisons are false.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
      throw objectmodel::EVrkException("The pixel coordinate " + std::to_string(value) + " is out of range");
    return static_cast<int>(rounded);
  };
  plot::TPlotWorld& camera = FViewData->PlotWorld();
  // All four coordinates are converted before the camera is touched, so an exception leaves the
  // view unchanged and announces nothing.
  const plot::TClientRect zoomRect{pixel(lower.X), pixel(lower.Y), pixel(upper.X), pixel(upper.Y)};
  camera.ZoomToRect(zoomRect, {0, 0, camera.DrawingWidth(), camera.DrawingHeight()});
  FOnCameraChanged.Notify()(this);
}

void TObservablePlot::Zoom(const geometry::TVrkPointRec& boxMin, const geometry::TVrkPointRec& boxMax) {
  if (FViewData == nullptr) return;
  const plot::TPlotWorld& camera = FViewData->PlotWorld();
  if (!FViewData->Is3D()) {
    // World y grows upwards and client y downwards, so the smallest x with the largest y gives the
    // upper left pixel corner.
    ZoomToPixels(camera.ProjectOnClientRect({boxMin.X, boxMax.Y, boxMin.Z}),
                 camera.ProjectOnClientRect({boxMax.X, boxMin.Y, boxMax.Z}));
    return;
  }
  constexpr double kMargin = 32;
  // The start values are inverted so that the first corner replaces them. The upper bound needs
  // lowest(), since min() is the smallest positive double and would hide negative pixels.
  geometry::TVrkPointRec low{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), 0};
  geometry::TVrkPointRec high{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(), 0};
  // Each bit of the counter picks the maximum on one axis: corner 5, binary 101, is max x, min y
  // and max z.
  for (int corner = 0; corner < 8; ++corner) {
    const geometry::TVrkPointRec p = camera.ProjectOnClientRect(
        {(corner & 1) ? boxMax.X : boxMin.X, (corner & 2) ? boxMax.Y : boxMin.Y, (corner & 4) ? boxMax.Z : boxMin.Z});
    low = {std::min(low.X, p.X), std::min(low.Y, p.Y), 0};
    high = {std::max(high.X, p.X), std::max(high.Y, p.Y), 0};
  }
  // The margin is added in pixels after projection: corners spanning 100 to 300 by 50 to 150 give
  // the rectangle from (68, 18) to (332, 182).
  ZoomToPixels({low.X - kMargin, low.Y - kMargin, 0}, {high.X + kMargin, high.Y + kMargin, 0});
}

void TObservablePlot::ResetZoom() {
  if (FViewData == nullptr || FViewData->Visualization() == nullptr) return;
  const std::unique_ptr<geometry::TBox> box = FViewData->Visualization()->CreatePlotBoundingBox();
  // An empty box gives nothing to zoom to, so the camera stays where it is and no event is raised.
  if (box->IsEmpty()) return;
  Zoom(box->Min().AsRec(), box->Max().AsRec());
}

void TObservablePlot::Pan(const geometry::TVrkPointRec& position) {
  if (FViewData == nullptr) return;
  const plot::TPlotWorld& camera = FViewData->PlotWorld();
  const double width = camera.DrawingWidth(), height = camera.DrawingHeight();
  if (FViewData->Is3D()) {
    const geometry::TVrkPointRec centre = camera.ProjectOnClientRect(position);
    // A rectangle as large as the drawing keeps the scale: in an 800 by 600 drawing a position
    // projected to (500, 300) gives (100, 0) to (900, 600). Zoom is bypassed because its 3D branch
    // would add the margin and shrink the picture with each pan.
    ZoomToPixels({centre.X - width / 2, centre.Y - height / 2, 0}, {centre.X + width / 2, centre.Y + height / 2, 0});
    return;
  }
  // In 2D the extent is taken in world units. A drawing without height uses the ratio 1.0, which
  // avoids a division by zero.
  const plot::TRRect shown = camera.GetNonInsetViewRect(height > 0 ? width / height : 1.0);
  // The edges may run in either direction, so the absolute value is taken. A shown extent of 10 by
  // 4 panned to (20, 7) gives the box from (15, 5) to (25, 9).
  const double halfWidth = std::fabs(shown.Right - shown.Left) / 2;
  const double halfHeight = std::fabs(shown.Bottom - shown.Top) / 2;
  Zoom({position.X - halfWidth, position.Y - halfHeight, position.Z},
       {position.X + halfWidth, position.Y + halfHeight, position.Z});
}

void TObservablePlot::View(const geometry::TVrkPointRec& direction) {
  // Null stands for a missing view as well as for another kind of camera, so both raise the
  // exception below, whereas ResetView does nothing without a view.
  auto* camera = FViewData != nullptr ? dynamic_cast<plot::TPlotWorldGimbleLock*>(&FViewData->PlotWorld()) : nullptr;
  if (camera == nullptr) throw objectmodel::EVrkException("View requires gimbal lock plot world.");
  camera->SetLookDirection(direction);
  FOnCameraChanged.Notify()(this);
}

}  // namespace vrk::views
