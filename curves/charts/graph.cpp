/*
 * Holds a chart with its curves, settings and axis texts, and the list of charts that is read from
 * and written to a chart file and a preview file. A TGraph owns its curves and takes captions and
 * units from the state object of its graph type if there is one, else from its first curve. Saving
 * a chart only marks it as kept; TGraphList later writes the marked charts as XML and their
 * pictures as a parallel sequence of binary records. Loading therefore reads charts before
 * pictures, and saving is refused until a load has run.
 */
#include "curves/charts/graph.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string_view>
#include <tuple>

#include "curves/charts/chart_xml.h"
#include "curves/curves_errors.h"
#include "files/project/project_dir.h"
#include "model/definitions/contour_type_tables.h"
#include "model/phases/gen_info.h"
#include "model/phases/phase_data.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/format_settings.h"
#include "runtime/logging.h"
#include "runtime/message_box.h"
#include "runtime/number_format.h"
#include "runtime/replace_file.h"
#include "runtime/translation.h"
#include "runtime/version_info.h"
#include "runtime/write_back.h"

namespace vrk::curves {

namespace {

using namespace chartxml;

// AssignStyle searches these in order, so the order is also the order in which curves get their
// colours. Its fallback takes the index modulo 15, the size of this table.
constexpr TColor kCurvePalette[15] = {0xFF0000, 0x0000FF, 0x000000, 0xFF00FF, 0xFFFF00, 0x00FF00, 0x000080, 0x008000,
                                      0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0xC0C0C0, 0x00FFFF};

// The static lives inside the function so that it is constructed at first use, whatever the order
// in which other globals are initialised.
std::string& MessageCaption() {
  static std::string caption = "Curves";
  return caption;
}

std::string Tr(const char* text) { return runtime::TranslateUiText(text); }

// Being noreturn, it can end the switches of GetAxesDescription and GetUnit without a return
// value.
[[noreturn]] void UnexpectedGraphType(TGraphType type) {
  throw ECurvesError(runtime::FormatDot("Fatal error: unexpected graph type: %d", {static_cast<int>(type)}));
}

// The switch has no default, so a value outside the enumeration falls through to the throw.
// SpectrumUnit is the counterpart: GetAxesDescriptionWithUnits joins the two texts, so a new
// spectrum type needs a case in both.
std::string SpectrumCaption(TSpecType type) {
  switch (type) {
    case stFreq: return Tr("Frequency");
    case stAngFreq: return Tr("Angular frequency");
    case stPeriod: return Tr("Wave period");
  }
  throw ECurvesError(runtime::FormatDot("Fatal error: unexpected spectrum type %d ", {static_cast<int>(type)}));
}

std::string SpectrumUnit(TSpecType type) {
  switch (type) {
    case stFreq: return "Hz";
    case stAngFreq: return "rad/s";
    case stPeriod: return "s";
  }
  throw ECurvesError(runtime::FormatDot("Fatal error: unexpected spectrum type %d ", {static_cast<int>(type)}));
}

// A clipboard field: the user's number form, then the dot form, else 0.
double ClipboardNumber(const std::string& field) {
  double value = 0;
  if (runtime::TryStrToFloat(field, value, runtime::UserFormatSettings())) return value;
  // The second attempt is skipped when the user's own decimal separator is the dot. With a comma
  // as separator, a field "1.5" that the user form rejects is still read as 1.5.
  if (runtime::UserFormatSettings().DecimalSeparator != "." &&
      runtime::TryStrToFloat(field, value, runtime::DotFormatSettings()))
    return value;
  return 0;
}

// Gives one part more than there are separators, empty ones included: "a,,b" split at the comma
// gives "a", "" and "b", and an empty text gives one empty part. The result is thus never empty.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  parts.push_back(current);
  return parts;
}

std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// "ok" tells whether the file could be opened, so an empty file is a successful read of no bytes.
// Binary mode keeps the count bytes of the picture records from being changed by line-end
// translation.
std::string ReadWholeFile(const std::string& fileName, bool& ok) {
  std::ifstream in(fileName, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

void SetCurvesMessageCaption(const std::string& caption) { MessageCaption() = caption; }
const std::string& CurvesMessageCaption() { return MessageCaption(); }

// ---- the chart ----

TGraph::TGraph(IGraphProject* project) : FProject(project) {
  // A chart can exist without a project; the project type then keeps its initial value, and
  // GenInfo returns null.
  if (FProject != nullptr) FProjectType = FProject->ProjectType();
  // Without general info there is no state object for cross-section curves, and a chart of that
  // type with curves gets the unexpected-graph-type error when its captions are asked for.
  if (const model::TGenInfo* info = GenInfo())
    FSpecificGraphTypeStates[gtCrossSectionCurves] = std::make_unique<TCsCurveGraphState>(info);
}

TGraph::~TGraph() = default;

// The pointer refers into the project's data model and is not owned here.
const model::TGenInfo* TGraph::GenInfo() const {
  if (FProject == nullptr || FProject->DataModel() == nullptr) return nullptr;
  return &FProject->DataModel()->GenInfo();
}

// Null is a normal answer: it means that the current graph type has no state of its own and the
// switches in this class handle it.
TSpecificGraphTypeState* TGraph::GraphTypeState() const {
  const auto found = FSpecificGraphTypeStates.find(FGraphType);
  return found == FSpecificGraphTypeStates.end() ? nullptr : found->second.get();
}

// Looks under the fixed key, whatever the current graph type is. The static cast relies on the
// constructor, which stores a TCsCurveGraphState under this key.
TCsCurveGraphState* TGraph::CsCurveGraphState() const {
  const auto found = FSpecificGraphTypeStates.find(gtCrossSectionCurves);
  return found == FSpecificGraphTypeStates.end() ? nullptr : static_cast<TCsCurveGraphState*>(found->second.get());
}

TCurve& TGraph::Curve(int index) const {
  if (index < 0 || index >= NrCurves())
    throw runtime::EIndexOutOfBounds(runtime::FormatDot("List index out of bounds (%d)", {index}));
  return *Curves[static_cast<std::size_t>(index)];
}

// Makes a curve that does not yet belong to the chart; the caller puts it into Curves. The getters
// capture the data model by raw pointer, so it must outlive any use the curve makes of them.
std::unique_ptr<TCurve> TGraph::NewCurve(TAxes spectrumTimeAxis, bool stateParameterGetter) {
  auto curve = std::make_unique<TCurve>(GenInfo(), spectrumTimeAxis);
  if (FProject != nullptr && FProject->DataModel() != nullptr) {
    results::TDataModel* dataModel = FProject->DataModel();
    if (stateParameterGetter)
      curve->SetStateParamInfoGetter(
          [dataModel](std::int32_t index, model::TStateParameterRec& parameter, model::TUnitType& unitType) {
            dataModel->GetStateParameterData(index, parameter, unitType);
          });
    curve->SetCalcParamInfoGetter(
        [dataModel](std::int32_t index, std::string& name, std::string& units, model::TUnitType& unitType) {
          dataModel->GetCalcParameterData(index, name, units, unitType);
        });
  }
  return curve;
}

void TGraph::AssignStyle(TCurve& curve, int index) {
  curve.Initialize();
  TColor colour = kCurvePalette[index % 15];
  for (TColor candidate : kCurvePalette) {
    bool used = false;
    // NumCurves is a setting of its own and can differ from the length of the list, so loops over
    // the curves test both limits.
    for (int i = 0; i < SettingsFlags.NumCurves && i < NrCurves() && !used; ++i) {
      const TCurveDisplayOptions& options = Curves[static_cast<std::size_t>(i)]->DisplayOptions();
      // A colour counts as taken when either the line or the marker of a curve has it. Colours are
      // compared afresh at each call, so the colour of a deleted curve becomes available again.
      used = options.LineColor == candidate || options.MarkerColor == candidate;
    }
    if (!used) {
      colour = candidate;
      break;
    }
  }
  curve.DisplayOptions().LineColor = colour;
  curve.DisplayOptions().MarkerColor = colour;
  // The four marker shapes follow each other by curve count: a count of 5 gives shape 1, a count
  // of 8 shape 0.
  curve.DisplayOptions().MarkerStyle = static_cast<TPointShape>(SettingsFlags.NumCurves % 4);
}

// The count is raised first because the style, number and title are derived from it. Numbers start
// at 1 and list positions at 0: the third curve is styled with index 2 and becomes number 3, which
// is also the new active curve. The limit on the number of curves is not tested here; OkToAddCurve
// does that.
TCurve& TGraph::AddCurve() {
  ++SettingsFlags.NumCurves;
  Curves.push_back(NewCurve(FSpectrumTimeAxis, true));
  TCurve& curve = *Curves.back();
  AssignStyle(curve, SettingsFlags.NumCurves - 1);
  curve.CurveNo = SettingsFlags.NumCurves;
  curve.CurveTitle = runtime::Format(Tr("Curve %d"), {SettingsFlags.NumCurves});
  SettingsFlags.ActiveCurve = SettingsFlags.NumCurves;
  // This happens on the step from one curve to two only. AddCurveFromClipboard puts the labels
  // back after its call.
  if (SettingsFlags.NumCurves == 2) {
    SettingsStrings.XLabel.clear();
    SettingsStrings.YLabel.clear();
  }
  return curve;
}

void TGraph::DeleteCurve(int curveIndex) {
  // Called for its range check, which throws before anything is changed.
  Curve(curveIndex);
  Curves.erase(Curves.begin() + curveIndex);
  // The curves behind the gap move up by one number: deleting index 1 of the curves 1, 2, 3, 4
  // leaves the numbers 1, 2, 3.
  for (std::size_t i = static_cast<std::size_t>(curveIndex); i < Curves.size(); ++i) --Curves[i]->CurveNo;
  --SettingsFlags.NumCurves;
}

// Both indices are checked before the swap. The owning pointers change places and not the curves
// themselves, so references to the curves stay valid.
void TGraph::ExchangeCurves(int index1, int index2) {
  Curve(index1);
  Curve(index2);
  std::swap(Curves[static_cast<std::size_t>(index1)], Curves[static_cast<std::size_t>(index2)]);
}

// Asks and, at the limit, also tells the user; callers need no message of their own.
bool TGraph::OkToAddCurve() const {
  if (SettingsFlags.NumCurves < kMaxCurvesPerChart) return true;
  runtime::ShowErrorMessage(Tr("Maximum number of curves per chart reached."), CurvesMessageCaption());
  return false;
}

void TGraph::AddCurveFromClipboard(const std::string& clipboardText) {
  // AddCurve clears both labels when it adds the second curve; a pasted curve is to leave them as
  // they were.
  const std::string xLabel = SettingsStrings.XLabel, yLabel = SettingsStrings.YLabel;
  TCurve& curve = AddCurve();
  SettingsStrings.XLabel = xLabel;
  SettingsStrings.YLabel = yLabel;
  curve.Points.clear();
  std::string text = clipboardText;
  // Text with CR LF line ends would otherwise carry the CR into the last field of each line.
  std::erase(text, '\r');
  for (const std::string& line : SplitAt(text, '\n')) {
    const std::vector<std::string> fields = SplitAt(line, '\t');
    if (line.empty() || fields.size() < 2) continue;
    TPointRec point;
    // The last two fields of a line count, so a line with the fields 1, 2 and 3 gives x = 2 and y
    // = 3. Lines without a tab are skipped, and a field that is no number becomes 0.
    point.FCoordinates[XAxis] = ClipboardNumber(fields[fields.size() - 2]);
    point.FCoordinates[YAxis] = ClipboardNumber(fields.back());
    const auto k = static_cast<std::int32_t>(curve.Points.size());
    point.FPhaseNo = 0;
    point.FStepNo = k;
    // Each point names its predecessor by index, and the first one has -1, so the points form one
    // chain in the order of the lines.
    point.FPrevPoint = k - 1;
    curve.Points.push_back(point);
  }
  curve.NumSteps = static_cast<std::int32_t>(curve.Points.size());
  curve.NumActiveSteps = curve.NumSteps;
  // The points all carry phase number 0, so the curve gets one enabled phase with that number. It
  // has no parent (-1), and its time step is NaN because pasted points have no calculation time.
  auto phase = std::make_unique<TPhase>();
  phase->Enabled = true;
  phase->PhaseNo = 0;
  phase->ParentPhaseNo = -1;
  phase->PhaseTimeStepInSeconds = std::nan("");
  phase->IsDyn = false;
  curve.Phases.push_back(std::move(phase));
  curve.InvX = curve.InvY = false;
  curve.DataOrigin = cdoClipboard;
  // Taking the origins of the first curve makes the pasted curve compare equal to it in
  // AllCurvesSameResult, so the axes keep their specific captions instead of falling back to a
  // group caption.
  if (NrCurves() > 1) {
    curve.PointX().Assign(Curves.front()->PointX());
    curve.PointY().Assign(Curves.front()->PointY());
  }
  SetChanged(true);
}

// Swaps what is stored per axis in pairs: a new setting for one axis needs its swap here too, or
// it stays behind when the axes change places.
void TGraph::ExchangeAxes() {
  TGraphSettingsFlags& f = SettingsFlags;
  std::swap(f.XLin, f.YLin);
  std::swap(f.XAutoScale, f.YAutoScale);
  std::swap(f.XMin, f.YMin);
  std::swap(f.XMax, f.YMax);
  std::swap(f.HorGrid, f.VerGrid);
  std::swap(f.XFlip, f.YFlip);
  std::swap(f.XAxis, f.YAxis);
  std::swap(SettingsStrings.XLabel, SettingsStrings.YLabel);
  std::swap(SettingsStrings.XUnit, SettingsStrings.YUnit);
  for (int i = 0; i < f.NumCurves && i < NrCurves(); ++i)
    Curves[static_cast<std::size_t>(i)]->ExchangeAxes(FGraphType != gtNormal);
  // The curves may have changed their spectrum axis in the exchange, so the chart's copy, which
  // AddCurve gives to new curves, is read again.
  if (!Curves.empty()) FSpectrumTimeAxis = Curves.front()->SpectrumTimeAxis();
  // The flag is a request that has now been met. Left set, it would be saved with the chart, and
  // LoadFromXML would exchange the axes a second time.
  f.Exchange = false;
}

void TGraph::ResetPSADRF() {
  for (int i = 0; i < SettingsFlags.NumCurves && i < NrCurves(); ++i)
    Curves[static_cast<std::size_t>(i)]->ClearSpectrumData();
}

// Translates a drawn axis into its role: 0 for the abscissa quantity (frequency, period or time),
// 1 for the result. If the first curve has its spectrum axis on YAxis, then YAxis gives 0 and
// XAxis gives 1. Except for normal charts, at least one curve must exist.
int TGraph::MappedAxis(TAxes axis) const {
  if (FGraphType == gtNormal) return static_cast<int>(axis);
  return axis == Curves.front()->SpectrumTimeAxis() ? 0 : 1;
}

// Two origins are the same result when contour type, project data type and parameter index all
// agree. Charts with no curve or one curve are trivially uniform; returning early for them also
// keeps front() from being called on an empty list.
bool TGraph::AllCurvesSameResult(TAxes axis) const {
  if (NrCurves() <= 1) return true;
  const TPointOrigin& first = axis == XAxis ? Curves.front()->PointX() : Curves.front()->PointY();
  for (const auto& curve : Curves) {
    const TPointOrigin& origin = axis == XAxis ? curve->PointX() : curve->PointY();
    if (origin.FContourType != first.FContourType || origin.FProjectDataType != first.FProjectDataType ||
        origin.FStateParam != first.FStateParam)
      return false;
  }
  return true;
}

// The first curve alone decides the groups; a chart without curves keeps the groups it had.
void TGraph::GetGroups() {
  if (Curves.empty()) return;
  const TCurve& first = *Curves.front();
  GroupX = GetCurveDataGroup(first.PointX().FContourType, first.PointX().FProjectDataType);
  GroupY = GetCurveDataGroup(first.PointY().FContourType, first.PointY().FProjectDataType);
}

std::string TGraph::GetAxesDescription(TAxes axis) {
  if (Curves.empty()) return {};
  const int a = MappedAxis(axis);
  // A state object takes precedence over the switch and receives the role from MappedAxis, not the
  // drawn axis.
  if (TSpecificGraphTypeState* state = GraphTypeState()) return state->GetAxesDescription(static_cast<TAxes>(a));
  const TCurve& first = *Curves.front();
  // If the curves show different results, the first curve's caption would be wrong for the others,
  // so the caption of the common data group is used. GetGroups runs just before so that the groups
  // fit the current first curve.
  const auto sameOrGroup = [&](TAxes on) {
    if (AllCurvesSameResult(on)) return first.GetAxesDescription(on);
    GetGroups();
    return CurveDataGroupCaption(on == XAxis ? GroupX : GroupY);
  };
  switch (FGraphType) {
    case gtNormal:
      if (a == 0) return sameOrGroup(XAxis);
      return sameOrGroup(YAxis);
    case gtFourierPower:
    case gtFourierAmplitude:
      if (a == 0) return SpectrumCaption(SettingsFlags.SpecType);
      return Tr(FGraphType == gtFourierPower ? "Power" : "Amplitude") + " (" + sameOrGroup(YAxis) + ")";
    case gtPSA: return a == 0 ? Tr("Period") : Tr("PSA ('g')");
    case gtDRF: return a == 0 ? Tr("Period") : Tr("Relative displacement");
    case gtAmplification: return a == 0 ? SpectrumCaption(SettingsFlags.SpecType) : Tr("Amplification");
    case gtArias: return a == 0 ? Tr("Dynamic time") : Tr("Arias intensity");
    default: UnexpectedGraphType(FGraphType);
  }
}

std::string TGraph::GetAxesDescriptionWithUnits(TAxes axis) {
  // A quantity without unit (a step number) shows no empty brackets.
  const std::string unit = GetUnit(axis);
  return unit.empty() ? GetAxesDescription(axis) : GetAxesDescription(axis) + " [" + unit + "]";
}

// Needs a curve: unlike GetAxesDescription, which returns an empty text for a chart without
// curves, this throws the index error of Curve. GetAxesDescriptionWithUnits asks for the unit
// first and so throws as well.
std::string TGraph::GetUnit(TAxes axis) {
  const TCurve& first = Curve(0);
  const int a = MappedAxis(axis);
  if (TSpecificGraphTypeState* state = GraphTypeState()) return state->GetUnit(static_cast<TAxes>(a));
  const model::TGenInfo* info = GenInfo();
  const auto symbol = [info](model::TUnitType type) { return info != nullptr ? info->UnitTypeToString(type) : ""; };
  switch (FGraphType) {
    case gtNormal: {
      const TPointOrigin& origin = a == 0 ? first.PointX() : first.PointY();
      std::string text = symbol(first.GetUnitType(a == 0 ? XAxis : YAxis));
      results::TDataModel* dataModel = FProject != nullptr ? FProject->DataModel() : nullptr;
      // State and calculated parameters may have a unit that is known only as text. That text
      // replaces the symbol just when the data model reports the unit type as undefined; otherwise
      // the symbol of the curve's unit type stands. FStateParam serves as the index for both kinds
      // of parameter.
      if (dataModel != nullptr && origin.FContourType == model::ctStateParameter) {
        model::TStateParameterRec parameter;
        model::TUnitType type = model::utUndefined;
        dataModel->GetStateParameterData(origin.FStateParam, parameter, type);
        if (type == model::utUndefined) text = parameter.Units;
      } else if (dataModel != nullptr && origin.FContourType == model::ctCalcParameter) {
        std::string name, units;
        model::TUnitType type = model::utUndefined;
        dataModel->GetCalcParameterData(origin.FStateParam, name, units, type);
        if (type == model::utUndefined) text = units;
      }
      return text;
    }
    case gtFourierPower:
    case gtAmplification:
    case gtFourierAmplitude: return a == 0 ? SpectrumUnit(SettingsFlags.SpecType) : std::string();
    case gtPSA: return a == 0 ? "s" : "";
    case gtDRF: return a == 0 ? std::string("s") : symbol(model::utDistance);
    case gtArias:
      if (a == 0) return symbol(model::utDynamicTime);
      return symbol(SettingsFlags.IsAriasCurveInPercentage ? model::utPercentage : model::utVelocity);
    default: UnexpectedGraphType(FGraphType);
  }
}

std::string TGraph::GetComments() const {
  const TGeneralStrings& strings = SettingsStrings.GeneralInfoStrings;
  if (!strings.Title.empty()) return strings.Title;
  if (strings.Comments.size() > 40) return strings.Comments.substr(0, 39);
  return strings.Comments;
}

// Brings the phase records of a curve in line with the project as it is now. A record whose phase
// cannot be found is left as it was.
void TGraph::UpdateCurvePhaseRecs(TCurve& curve) {
  if (FProject == nullptr || FProject->PhaseList() == nullptr) return;
  const model::TPhaseDataList& phases = *FProject->PhaseList();
  for (const auto& record : curve.Phases) {
    const model::TPhaseData* phase = phases.GetPhase(record->PhaseNo);
    // The phase found must really have the number asked for, or the record would take over the
    // data of another phase. Negative numbers are compared as 0, so a record with -1 accepts the
    // phase with ID 0.
    if (phase == nullptr || phase->ID() != std::max(0, record->PhaseNo)) continue;
    if (phase->Parent() != nullptr) record->ParentPhaseNo = phase->Parent()->ID();
    const int calcType = phase->Parameters().CalcType;
    record->IsDyn = calcType == 4 || calcType == 10;
    double mTime = 0, mDynTime = 0;
    // Without time steps for the phase the record is disabled. Nothing here enables a record
    // again.
    if (!FProject->PhaseTimeSteps(*phase, mTime, mDynTime)) {
      record->Enabled = false;
    } else {
      record->PhaseTimeStepInSeconds = record->IsDyn ? mDynTime : mTime;
    }
  }
}

// Listeners hear of each call with true, even if the chart was already marked as changed; clearing
// the mark is silent.
void TGraph::SetChanged(bool value) {
  FChanged = value;
  if (value && OnChanged) OnChanged(*this);
}

// Without a handler the picture made or read earlier stays in place.
void TGraph::CreatePreview() {
  if (OnCreateMetaFile) FPreview = OnCreateMetaFile(*this);
}

// Writes no file. It refreshes the picture and marks the chart as one that belongs in the files;
// TGraphList writes the charts so marked when the project is saved.
void TGraph::Save() {
  CreatePreview();
  FOnDisk = true;
  FChanged = false;
}

// False means that the user cancelled and the caller must not go on. A chart that is already kept
// is saved without a question. The answer no only clears the change mark: the chart stays unkept
// and so is left out of the files.
bool TGraph::SaveChangesQuery() {
  if (!FChanged) return true;
  if (FOnDisk) {
    Save();
    return true;
  }
  switch (runtime::AskYesNoCancel(Tr("Chart has changed. Do you want to save it?"), CurvesMessageCaption())) {
    case runtime::IDYES: Save(); return true;
    case runtime::IDCANCEL: return false;
    default: FChanged = false; return true;
  }
}

// Here the close cannot be stopped, so the question offers yes and no only, and there is no result
// to act on.
void TGraph::SaveChangesBeforeForcedClose() {
  if (!FChanged) return;
  if (!FOnDisk && !runtime::AskYesNo(Tr("Chart has changed. Do you want to save it? (The project will be closed "
                                        "either way.)"),
                                     CurvesMessageCaption())) {
    FChanged = false;
    return;
  }
  Save();
}

// ---- the chart file ----

void TGraph::SaveToXML(pugi::xml_node& parent) {
  // The element names are the file format: LoadFromXML looks for the same names, so a renamed or
  // added entry has to be changed in both. The version is written for information; LoadFromXML
  // does not read it.
  pugi::xml_node graph = parent.append_child("Graph");
  const runtime::TVersionInfo version = runtime::ProgramVersion();
  WriteText(graph, "Version",
            runtime::FormatDot("%d.%d.%d.%d", {version.Major, version.Minor, version.UpdatePack, version.Build}));
  pugi::xml_node s = graph.append_child("Settings");
  const TGraphSettingsFlags& f = SettingsFlags;
  const TGeneralFlags& g = f.GeneralInfoFlags;
  const TGraphSettingsStrings& t = SettingsStrings;
  const TGeneralStrings& gs = t.GeneralInfoStrings;
  WriteBool(s, "XLin", f.XLin);
  WriteBool(s, "YLin", f.YLin);
  WriteBool(s, "XAutoScale", f.XAutoScale);
  WriteBool(s, "YAutoScale", f.YAutoScale);
  WriteNumber(s, "XMin", f.XMin);
  WriteNumber(s, "XMax", f.XMax);
  WriteNumber(s, "YMin", f.YMin);
  WriteNumber(s, "YMax", f.YMax);
  WriteBool(s, "HorGrid", f.HorGrid);
  WriteBool(s, "VerGrid", f.VerGrid);
  WriteBool(s, "Orthonormal", f.Orthonormal);
  WriteBool(s, "Exchange", f.Exchange);
  WriteBool(s, "XFlip", f.XFlip);
  WriteBool(s, "YFlip", f.YFlip);
  WriteInt(s, "GridStyle", static_cast<int>(f.GridStyle));
  WriteInt(s, "GridCol", f.GridCol);
  WriteInt(s, "NumCurves", f.NumCurves);
  WriteInt(s, "XAxis", f.XAxis);
  WriteInt(s, "YAxis", f.YAxis);
  WriteInt(s, "SpecType", static_cast<int>(f.SpecType));
  WriteBool(s, "Is3D", f.Is3D);
  WriteInt(s, "ActiveCurve", f.ActiveCurve);
  WriteInt(s, "LegendWidth", f.LegendWidth);
  WriteInt(s, "ChartNo", f.ChartNo);
  WriteInt(s, "GeneralInfoFlags.Model", g.Model);
  WriteInt(s, "GeneralInfoFlags.Elements", g.Elements);
  WriteNumber(s, "GeneralInfoFlags.XAccel", g.XAccel);
  WriteNumber(s, "GeneralInfoFlags.YAccel", g.YAccel);
  WriteInt(s, "GeneralInfoFlags.DynLoadSystem", g.DynLoadSystem);
  WriteInt(s, "GeneralInfoFlags.unLength", g.unLength);
  WriteInt(s, "GeneralInfoFlags.unForce", g.unForce);
  WriteInt(s, "GeneralInfoFlags.unTime", g.unTime);
  WriteText(s, "ChartTitle", t.ChartTitle);
  WriteText(s, "XLabel", t.XLabel);
  WriteText(s, "YLabel", t.YLabel);
  WriteText(s, "XUnit", t.XUnit);
  WriteText(s, "YUnit", t.YUnit);
  WriteText(s, "GeneralInfoStrings.User", gs.User);
  WriteText(s, "GeneralInfoStrings.Company", gs.Company);
  WriteText(s, "GeneralInfoStrings.Title", gs.Title);
  WriteText(s, "GeneralInfoStrings.Comments", gs.Comments);
  WriteText(s, "GeneralInfoStrings.UnitL", gs.UnitL);
  WriteText(s, "GeneralInfoStrings.UnitF", gs.UnitF);
  WriteText(s, "GeneralInfoStrings.UnitT", gs.UnitT);
  WriteText(s, "GeneralInfoStrings.UnitTemp", TrimBlanks(gs.UnitTemp));
  WriteText(s, "GeneralInfoStrings.UnitMass", TrimBlanks(gs.UnitMass));
  WriteText(s, "GeneralInfoStrings.UnitEnergy", TrimBlanks(gs.UnitEnergy));
  WriteText(s, "GeneralInfoStrings.UnitPower", TrimBlanks(gs.UnitPower));
  WriteBool(s, "ShowLegend", ShowLegend);
  WriteBool(s, "ShowLegendInChart", ShowLegendInChart);
  WriteNumber(s, "LegendPosX", LegendPosX);
  WriteNumber(s, "LegendPosY", LegendPosY);
  WriteNumber(s, "PSAEndTime", PSAEndTime);
  // Stored as a number, as are the pen style and the spectrum type, so the order of these
  // enumerations is part of the file format.
  WriteInt(s, "GraphType", static_cast<int>(FGraphType));
  WriteBool(s, "IsAriasCurveInPercentage", f.IsAriasCurveInPercentage);
  // The state object adds its entries to the common settings here and writes its bulk data to the
  // separate Data element below.
  if (TSpecificGraphTypeState* state = GraphTypeState()) state->SaveSettingsToXML(s);
  pugi::xml_node curves = graph.append_child("Curves");
  for (int i = 0; i < f.NumCurves && i < NrCurves(); ++i) Curves[static_cast<std::size_t>(i)]->SaveToXML(curves);
  pugi::xml_node data = graph.append_child("Data");
  if (TSpecificGraphTypeState* state = GraphTypeState()) state->SaveDataToXML(data);
  // Having been written counts as saved, so ChartsXML clears the change mark of each chart it
  // writes.
  FChanged = false;
  FOnDisk = true;
}

// The order matters: the settings come first because the graph type in them selects the state
// object that reads the rest, and the axis exchange comes last because it works on the curves and
// their count. An exception may leave the chart partly read; LoadFromFiles then discards it.
void TGraph::LoadFromXML(const pugi::xml_node& graphNode) {
  if (const pugi::xml_node s = graphNode.child("Settings")) {
    TGraphSettingsFlags& f = SettingsFlags;
    TGeneralFlags& g = f.GeneralInfoFlags;
    TGraphSettingsStrings& t = SettingsStrings;
    TGeneralStrings& gs = t.GeneralInfoStrings;
    ReadBool(s, "XLin", f.XLin);
    ReadBool(s, "YLin", f.YLin);
    ReadBool(s, "XAutoScale", f.XAutoScale);
    ReadBool(s, "YAutoScale", f.YAutoScale);
    ReadNumber(s, "XMin", f.XMin);
    ReadNumber(s, "XMax", f.XMax);
    ReadNumber(s, "YMin", f.YMin);
    ReadNumber(s, "YMax", f.YMax);
    ReadBool(s, "HorGrid", f.HorGrid);
    ReadBool(s, "VerGrid", f.VerGrid);
    ReadBool(s, "Orthonormal", f.Orthonormal);
    ReadBool(s, "Exchange", f.Exchange);
    ReadBool(s, "XFlip", f.XFlip);
    ReadBool(s, "YFlip", f.YFlip);
    int gridStyle = 0;
    // A number outside the enumeration is ignored and the current style stays; the spectrum type
    // below is treated the same way.
    if (ReadInt(s, "GridStyle", gridStyle) && gridStyle >= 0 && gridStyle <= psInsideFrame)
      f.GridStyle = static_cast<TPenStyle>(gridStyle);
    ReadInt(s, "GridCol", f.GridCol);
    ReadInt(s, "NumCurves", f.NumCurves);
    ReadInt(s, "XAxis", f.XAxis);
    ReadInt(s, "YAxis", f.YAxis);
    int specType = 0;
    if (ReadInt(s, "SpecType", specType) && specType >= 0 && specType <= stPeriod)
      f.SpecType = static_cast<TSpecType>(specType);
    ReadBool(s, "Is3D", f.Is3D);
    ReadInt(s, "ActiveCurve", f.ActiveCurve);
    ReadInt(s, "LegendWidth", f.LegendWidth);
    ReadInt(s, "ChartNo", f.ChartNo);
    ReadInt(s, "GeneralInfoFlags.Model", g.Model);
    ReadInt(s, "GeneralInfoFlags.Elements", g.Elements);
    ReadNumber(s, "GeneralInfoFlags.XAccel", g.XAccel);
    ReadNumber(s, "GeneralInfoFlags.YAccel", g.YAccel);
    ReadInt(s, "GeneralInfoFlags.DynLoadSystem", g.DynLoadSystem);
    ReadInt(s, "GeneralInfoFlags.unLength", g.unLength);
    ReadInt(s, "GeneralInfoFlags.unForce", g.unForce);
    ReadInt(s, "GeneralInfoFlags.unTime", g.unTime);
    ReadText(s, "ChartTitle", t.ChartTitle);
    ReadText(s, "XLabel", t.XLabel);
    ReadText(s, "YLabel", t.YLabel);
    ReadText(s, "XUnit", t.XUnit);
    ReadText(s, "YUnit", t.YUnit);
    ReadText(s, "GeneralInfoStrings.User", gs.User);
    ReadText(s, "GeneralInfoStrings.Company", gs.Company);
    ReadText(s, "GeneralInfoStrings.Title", gs.Title);
    ReadText(s, "GeneralInfoStrings.Comments", gs.Comments);
    ReadText(s, "GeneralInfoStrings.UnitL", gs.UnitL);
    ReadText(s, "GeneralInfoStrings.UnitF", gs.UnitF);
    ReadText(s, "GeneralInfoStrings.UnitT", gs.UnitT);
    ReadText(s, "GeneralInfoStrings.UnitTemp", gs.UnitTemp);
    ReadText(s, "GeneralInfoStrings.UnitMass", gs.UnitMass);
    ReadText(s, "GeneralInfoStrings.UnitEnergy", gs.UnitEnergy);
    ReadText(s, "GeneralInfoStrings.UnitPower", gs.UnitPower);
    // These five get a fixed value when they cannot be read, so the result does not depend on what
    // the chart held before.
    if (!ReadBool(s, "ShowLegend", ShowLegend)) ShowLegend = true;
    if (!ReadBool(s, "ShowLegendInChart", ShowLegendInChart)) ShowLegendInChart = false;
    if (!ReadNumber(s, "LegendPosX", LegendPosX)) LegendPosX = 0;
    if (!ReadNumber(s, "LegendPosY", LegendPosY)) LegendPosY = 0;
    if (!ReadNumber(s, "PSAEndTime", PSAEndTime)) PSAEndTime = 10;
    ReadBool(s, "IsAriasCurveInPercentage", f.IsAriasCurveInPercentage);
    int graphType = 0;
    if (ReadInt(s, "GraphType", graphType)) {
      // A wrong graph type is an error and not ignored like a wrong pen style, since captions,
      // units and state object all depend on it.
      if (graphType < 0 || graphType >= kGraphTypeCount) UnexpectedGraphType(static_cast<TGraphType>(graphType));
      FGraphType = static_cast<TGraphType>(graphType);
    } else {
      // Older files: the kind follows from flags, later ones winning.
      bool flag = false;
      // With both PSACurve and IsSpectrum set, for example, the result is gtFourierPower, because
      // IsSpectrum is tested last.
      FGraphType = gtNormal;
      if (ReadBool(s, "PSACurve", flag) && flag) FGraphType = gtPSA;
      if (ReadBool(s, "DRFCurve", flag) && flag) FGraphType = gtDRF;
      if (ReadBool(s, "AmplificationCurve", flag) && flag) FGraphType = gtAmplification;
      if (ReadBool(s, "IsSpectrum", flag) && flag) FGraphType = gtFourierPower;
    }
    // The graph type now carries this information, so the old flag is not kept beside it.
    f.IsSpectrum = false;
    if (TSpecificGraphTypeState* state = GraphTypeState()) state->LoadSettingsFromXML(s);
  }
  if (const pugi::xml_node data = graphNode.child("Data"))
    if (TSpecificGraphTypeState* state = GraphTypeState()) state->LoadDataFromXML(data);
  Curves.clear();
  if (const pugi::xml_node curves = graphNode.child("Curves")) {
    results::TDataModel* dataModel = FProject != nullptr ? FProject->DataModel() : nullptr;
    for (const pugi::xml_node node : curves.children()) {
      // XAxis is only a starting value; the chart takes its spectrum axis from the first curve
      // after all are read.
      std::unique_ptr<TCurve> curve = NewCurve(XAxis, true);
      curve->LoadFromXML(node, dataModel);
      // Has to follow the reading, which fills the phase records that are compared with the
      // project here.
      UpdateCurvePhaseRecs(*curve);
      Curves.push_back(std::move(curve));
    }
  }
  // The count is that of the curves read: a setting that says otherwise
  // would make later writes drop curves or run past the list.
  SettingsFlags.NumCurves = NrCurves();
  if (!Curves.empty()) FSpectrumTimeAxis = Curves.front()->SpectrumTimeAxis();
  FOnDisk = true;
  // ExchangeAxes goes through the curves up to NumCurves, so it must wait until both are final.
  if (SettingsFlags.Exchange) ExchangeAxes();
}

// ---- the chart list ----

TGraphList::TGraphList(IGraphProject* project) : FProject(project) {}

TGraphList::~TGraphList() = default;

TGraph& TGraphList::GetGraph(int index) const {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds(runtime::FormatDot("List index out of bounds (%d)", {index}));
  return *FGraphs[static_cast<std::size_t>(index)];
}

TGraph& TGraphList::AddNewGraph() {
  auto graph = std::make_unique<TGraph>(FProject);
  const int n = Count();
  int number = n + 1;
  // Takes the lowest free number: with "Chart 1" and "Chart 3" present the new one is "Chart 2".
  // If 1 to n are all taken, the n charts have used up these titles, so n + 1 is free. Titles are
  // compared in the current language.
  for (int k = 1; k <= n; ++k) {
    const std::string title = runtime::Format(runtime::TranslateUiText("Chart %d"), {k});
    const bool taken = std::any_of(FGraphs.begin(), FGraphs.end(),
                                   [&](const auto& g) { return g->SettingsStrings.ChartTitle == title; });
    if (!taken) {
      number = k;
      break;
    }
  }
  graph->SettingsStrings.ChartTitle = runtime::Format(runtime::TranslateUiText("Chart %d"), {number});
  FGraphs.push_back(std::move(graph));
  return *FGraphs.back();
}

// Copies by writing the source to XML and reading it back, so the copy holds what a saved and
// reloaded chart would hold, and a setting missing from the XML is missing from the copy as well.
TGraph& TGraphList::CopyGraph(int index) {
  TGraph& source = GetGraph(index);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("GraphList");
  source.SaveToXML(root);
  auto copy = std::make_unique<TGraph>(FProject);
  copy->LoadFromXML(root.first_child());
  // The picture is not part of the XML and is carried over separately. It must be set before Save,
  // which replaces it only if a drawing handler is set.
  copy->SetPreview(source.Preview());
  copy->SettingsFlags.ChartNo = Count() + 1;
  copy->SettingsStrings.ChartTitle = source.SettingsStrings.ChartTitle + " (" + runtime::TranslateUiText("Copy") + ")";
  copy->Save();
  // The copy goes directly behind its source: a copy of chart 0 becomes chart 1, and later charts
  // move by one.
  FGraphs.insert(FGraphs.begin() + index + 1, std::move(copy));
  return *FGraphs[static_cast<std::size_t>(index) + 1];
}

void TGraphList::DeleteGraph(int index) {
  GetGraph(index);
  FGraphs.erase(FGraphs.begin() + index);
}

// Takes over ownership and appends the chart as it is, with its title, number and marks unchanged.
// The reference stays valid while the list grows, since the list stores pointers.
TGraph& TGraphList::Adopt(std::unique_ptr<TGraph> graph) {
  FGraphs.push_back(std::move(graph));
  return *FGraphs.back();
}

// Reads one record per kept chart, in list order: a count of four bytes, lowest first, then that
// many picture bytes. The result is a description of the first problem, or empty if all went well.
// Pictures assigned before the problem stay assigned.
std::string TGraphList::ReadPreviewRecords(const std::string& bytes) {
  std::size_t at = 0;
  int record = 0;
  for (const auto& graph : FGraphs) {
    // PreviewRecords skips the same charts; any difference between the two would give pictures to
    // the wrong charts.
    if (!graph->OnDisk()) continue;
    ++record;
    // What the program writes when no chart has a picture yet reads as no
    // pictures at all.
    if (bytes.empty()) continue;
    // The position never passes the end of the data, so the unsigned subtraction cannot wrap; the
    // tests are written as bytes left for that reason.
    if (bytes.size() - at < 4)
      return runtime::FormatDot("the record of picture %d ends after %d of its 4 count bytes",
                                {record, static_cast<std::int64_t>(bytes.size() - at)});
    std::uint32_t raw = 0;
    // The step through unsigned char keeps bytes from 0x80 up from being sign-extended into the
    // higher bytes. The bytes 02 01 00 00 give 258.
    for (int k = 0; k < 4; ++k)
      raw |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)])) << (8 * k);
    at += 4;
    const auto count = static_cast<std::int32_t>(raw);
    // A count with its top bit set, such as FF FF FF FF, reads as -1 and is refused before it is
    // converted to a size.
    if (count < 0)
      return runtime::FormatDot("picture %d declares %d bytes", {record, static_cast<std::int64_t>(count)});
    if (static_cast<std::size_t>(count) > bytes.size() - at)
      return runtime::FormatDot(
          "picture %d declares %d bytes, and %d are left",
          {record, static_cast<std::int64_t>(count), static_cast<std::int64_t>(bytes.size() - at)});
    graph->SetPreview(std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                bytes.begin() + static_cast<std::ptrdiff_t>(at) + count));
    at += static_cast<std::size_t>(count);
  }
  // Bytes left over mean that the file was written for another set of charts, so this is reported
  // although each record could be read.
  if (at < bytes.size())
    return runtime::FormatDot("%d bytes follow the picture of the last chart",
                              {static_cast<std::int64_t>(bytes.size() - at)});
  return {};
}

bool TGraphList::ReadPreviews(const std::string& bytes) { return ReadPreviewRecords(bytes).empty(); }

std::string TGraphList::PreviewRecords() const {
  std::string bytes;
  for (const auto& graph : FGraphs) {
    if (!graph->OnDisk()) continue;
    const std::vector<std::uint8_t>& picture = graph->Preview();
    const auto count = static_cast<std::uint32_t>(picture.size());
    // A chart without a picture still gets its four count bytes, all zero, so that the records
    // behind it stay matched to their charts.
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((count >> (8 * k)) & 0xFF));
    bytes.append(reinterpret_cast<const char*>(picture.data()), picture.size());
  }
  return bytes;
}

// Draws the pictures anew before collecting them, whereas PreviewRecords alone takes them as they
// are.
std::string TGraphList::WritePreviews() {
  for (const auto& graph : FGraphs)
    if (graph->OnDisk()) graph->CreatePreview();
  return PreviewRecords();
}

std::string TGraphList::ChartsXML() {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child("GraphList");
  // Charts that were never saved by the user are left out, here as in the picture records.
  for (const auto& graph : FGraphs)
    if (graph->OnDisk()) graph->SaveToXML(root);
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

namespace {

// The chart list of a chart file: its one element "GraphList", the XML
// declaration (if any) before it. What else the document holds is named in
// "problem" (the list is still read when there is one).
pugi::xml_node ChartListElement(const pugi::xml_document& document, std::string& problem) {
  pugi::xml_node list;
  bool first = true;
  for (const pugi::xml_node node : document.children()) {
    // Only the first problem is kept. The declaration is accepted as the very first node alone.
    if (node.type() == pugi::node_declaration && !first && problem.empty())
      problem = "the XML declaration is not at its start";
    first = false;
    if (node.type() != pugi::node_element) continue;
    // Once a list is found, a second GraphList element falls into the other branch and is reported
    // as following the list.
    if (!list && std::string_view(node.name()) == "GraphList") {
      list = node;
    } else if (problem.empty()) {
      problem = "it holds an element <" + std::string(node.name()) + ">" +
                (list ? " after the chart list" : " before the chart list");
    }
  }
  if (!list && problem.empty()) problem = "it holds no chart list <GraphList>";
  return list;
}

}  // namespace

// Reads the charts, then their pictures, and remembers what a write would produce now. Problems
// are logged and shown rather than thrown, and charts read before a problem are kept. False is
// returned only when the chart file exists but gave no chart.
bool TGraphList::LoadFromFiles(const std::string& chartFile, const std::string& previewFile) {
  std::error_code error;
  FChartsAsRead = {};
  FPreviewsAsRead = {};
  if (std::filesystem::exists(chartFile, error)) {
    std::string problem;
    try {
      pugi::xml_document document;
      // Declarations are not among the default parse options of pugixml; ChartListElement needs
      // them to check their place.
      const pugi::xml_parse_result parsed =
          document.load_file(chartFile.c_str(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
      if (!parsed) throw ECurvesError(std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
      const pugi::xml_node list = ChartListElement(document, problem);
      int position = 0;
      for (const pugi::xml_node node : list.children()) {
        if (node.type() != pugi::node_element) continue;
        ++position;
        if (std::string_view(node.name()) != "Graph") {
          // Not a chart of this program's: never read, and kept if the
          // file is written.
          if (problem.empty())
            problem = "entry " + std::to_string(position) + " of the chart list is an element <" +
                      std::string(node.name()) + ">, which is no chart";
          continue;
        }
        auto graph = std::make_unique<TGraph>(FProject);
        graph->LoadFromXML(node);
        // A chart joins the list only after it has been read completely.
        FGraphs.push_back(std::move(graph));
      }
    } catch (const std::bad_alloc&) {
      problem = "there is not enough memory to read it";
    } catch (const std::exception& failure) {
      problem = failure.what();
    }
    if (!problem.empty()) {
      // The mark goes to WriteBackFile with the next save, together with the text remembered
      // below.
      FChartsAsRead.Clean = false;
      runtime::LogInfo("Charts: " + chartFile + ": " + problem);
      runtime::ShowErrorMessage(runtime::TranslateUiText("Unable to load the charts") + "\n" +
                                    runtime::Format(runtime::TranslateUiText("%s: %s"), {chartFile, problem}),
                                runtime::TranslateUiText("charts"));
    }
  }
  // The records are matched to the charts now in the list, so this must follow the reading of the
  // chart file. A missing preview file is no problem.
  if (std::filesystem::exists(previewFile, error)) {
    std::string problem;
    try {
      bool read = false;
      const std::string bytes = ReadWholeFile(previewFile, read);
      problem = read ? ReadPreviewRecords(bytes) : "it cannot be read";
    } catch (const std::bad_alloc&) {
      problem = "there is not enough memory to read it";
    }
    if (!problem.empty()) {
      FPreviewsAsRead.Clean = false;
      runtime::LogInfo("Charts: the preview file " + previewFile + ": " + problem);
      // Pictures of charts that were not read cannot match: the chart
      // file's message says it all.
      if (FChartsAsRead.Clean)
        runtime::ShowErrorMessage(
            runtime::TranslateUiText("Unable to load the curves.") + "\n" +
                runtime::Format(runtime::TranslateUiText("The chart pictures of %s could not be read: %s."),
                                {previewFile, problem}),
            runtime::TranslateUiText("Loading curves"));
    }
  }
  // Set even after a problem, since SaveTo refuses to write without it and Load uses it to read
  // once only.
  FLoadedFromDisk = true;
  // What would be written right now: the files are written back only when
  // that changes.
  FChartsAsRead.Read = FPreviewsAsRead.Read = true;
  try {
    FChartsAsRead.Text = ChartsXML();
    // Uses the pictures as read and does not draw them anew, since new pictures would not
    // represent what the file holds.
    FPreviewsAsRead.Text = PreviewRecords();
  } catch (const std::exception& failure) {
    // Without the texts read any write counts as a change: the files as
    // they are are kept beside the new ones.
    runtime::LogInfo(std::string("Charts: ") + failure.what());
    FChartsAsRead.Clean = FPreviewsAsRead.Clean = false;
  }
  return !FGraphs.empty() || !std::filesystem::exists(chartFile, error);
}

bool TGraphList::Load(files::TProjectDir& projectDir) {
  // Reading a second time would append the same charts to the list again.
  if (FLoadedFromDisk) return true;
  return LoadFromFiles(projectDir.WorkingFileToRead(".gxl"), projectDir.WorkingFileToRead(".gpv"));
}

TGraphListResult TGraphList::SaveToFiles(const std::string& chartFile, const std::string& previewFile) {
  return SaveTo([&] { return chartFile; }, [&] { return previewFile; });
}

TGraphListResult TGraphList::SaveTo(const std::function<std::string()>& chartFile,
                                    const std::function<std::string()>& previewFile) {
  // Writing a list that was never loaded would replace the charts on disk with whatever the list
  // happens to hold.
  if (!FLoadedFromDisk) return {false, "The charts were never loaded", {}};
  TGraphListResult result;
  try {
    // Both texts are complete before the first file is touched, so a failure while building them
    // leaves both files as they are.
    const std::string charts = ChartsXML();
    const std::string previews = WritePreviews();
    // The chart file goes first, and a failure there ends the save before the preview file is
    // written.
    for (const auto& [file, text, asRead] :
         {std::tuple{&chartFile, &charts, &FChartsAsRead}, std::tuple{&previewFile, &previews, &FPreviewsAsRead}}) {
      const runtime::TWriteBackResult written = runtime::WriteBackFile(*file, *text, *asRead);
      // Recorded before the success test, so a file that was kept aside is reported even when the
      // write itself failed.
      if (!written.Kept.empty()) result.Kept.push_back({(*file)(), written.Kept});
      if (!written.Ok) {
        result.Ok = false;
        result.Error = written.Error;
        return result;
      }
    }
  } catch (const std::exception& failure) {
    result.Ok = false;
    result.Error = failure.what();
  }
  return result;
}

TGraphListResult TGraphList::Save(files::TProjectDir& projectDir) {
  // The names are passed as functions and are thus asked for during the write, not when Save is
  // called.
  return SaveTo([&projectDir] { return projectDir.GXL(); }, [&projectDir] { return projectDir.GPV(); });
}

}  // namespace vrk::curves
