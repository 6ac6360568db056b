/*
 * Turns the state of a cross-section curves chart into axis captions and units, and moves it to
 * and from the chart file. The line variable decides the horizontal axis, the quantity inside the
 * curves data the vertical one. Settings and data both carry that quantity and load it into the
 * same field, so the one read last decides. Numbers from a file are clamped to the enum's range,
 * because they later index tables or meet a mode check that throws.
 */
#include "curves/charts/graph_type_state.h"

#include <pugixml.hpp>

#include <algorithm>

#include "curves/charts/chart_xml.h"
#include "curves/curves_errors.h"
#include "model/definitions/contour_type_tables.h"
#include "model/phases/gen_info.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::curves {

namespace {

// The enum is unsigned, so the upper bound is the one test needed. SetLineVariableMode stores
// whatever it is given; a bad value surfaces here, when a caption or unit is asked for.
void CheckLineVariableMode(TLineVariableMode mode) {
  if (mode > lvmZ)
    throw ECurvesError(runtime::FormatDot("Fatal error: unknown line variable mode: %d", {static_cast<int>(mode)}));
}

// Being [[noreturn]], it lets the functions that return a string end with this call instead of a
// return.
[[noreturn]] void UnknownAxis(TAxes axis) {
  throw ECurvesError(runtime::FormatDot("Fatal error: unknown axis type: %d", {static_cast<int>(axis)}));
}

}  // namespace

void TCrossSectionCurvesData::SaveToXML(pugi::xml_node& parent) const {
  pugi::xml_node names = parent.append_child("StepNames");
  for (const std::string& name : StepNames) names.append_child("StepName").text().set(name.c_str());
  pugi::xml_node geometries = parent.append_child("CrossSectionGeometries");
  for (const TCrossSectionCurveGroups& groups : CrossSectionGeometries) {
    // A step without groups still gets its element, so the steps after it keep their positions
    // when read back.
    pugi::xml_node geometry = geometries.append_child("CrossSectionGeometry");
    for (const TCrossSectionCurveSegmentGroup& group : groups) {
      pugi::xml_node groupNode = geometry.append_child("CrossSectionSegmentGroup");
      group.SaveToXML(groupNode);
    }
  }
  chartxml::WriteInt(parent, "CsCurveContourType", static_cast<int>(ContourType));
}

void TCrossSectionCurvesData::LoadFromXML(const pugi::xml_node& parent) {
  // Both lists are emptied even when their element is absent, so old curves never survive a load;
  // the quantity, in contrast, keeps its former value when the file has none.
  StepNames.clear();
  if (const pugi::xml_node names = parent.child("StepNames"))
    for (const pugi::xml_node name : names.children("StepName")) StepNames.emplace_back(name.text().get());
  CrossSectionGeometries.clear();
  if (const pugi::xml_node geometries = parent.child("CrossSectionGeometries")) {
    for (const pugi::xml_node geometry : geometries.children("CrossSectionGeometry")) {
      TCrossSectionCurveGroups& groups = CrossSectionGeometries.emplace_back();
      for (const pugi::xml_node groupNode : geometry.children("CrossSectionSegmentGroup"))
        groups.push_back(TCrossSectionCurveSegmentGroup::FromXML(groupNode));
    }
  }
  int contourType = 0;
  if (chartxml::ReadInt(parent, "CsCurveContourType", contourType))
    ContourType = static_cast<model::TContourType>(std::clamp<int>(contourType, 0, model::kContourTypeCount - 1));
}

TCsCurveGraphState::TCsCurveGraphState(const model::TGenInfo* genInfo)
    : FGenInfo(genInfo), FCrossSectionCurvesData(std::make_unique<TCrossSectionCurvesData>()) {
  if (genInfo == nullptr) throw ECurvesError(kUnassignedObjectMessage);
}

// Null gives fresh, empty data rather than a null member, which the accessors and axis functions
// dereference unchecked. References taken earlier from CrossSectionCurvesData() dangle after this
// call.
void TCsCurveGraphState::SetCrossSectionCurvesData(std::unique_ptr<TCrossSectionCurvesData> data) {
  FCrossSectionCurvesData = data ? std::move(data) : std::make_unique<TCrossSectionCurvesData>();
}

std::string TCsCurveGraphState::GetAxesDescription(TAxes axis) const {
  switch (axis) {
    case XAxis:
      CheckLineVariableMode(FLineVariableMode);
      switch (FLineVariableMode) {
        case lvmLength: return runtime::TranslateUiText("Length");
        case lvmAngle: return runtime::TranslateUiText("Angle");
        case lvmX: return runtime::TranslateUiText("X coordinate");
        case lvmY: return runtime::TranslateUiText("Y coordinate");
        case lvmZ: return runtime::TranslateUiText("Z coordinate");
      }
      break;
    case YAxis: {
      const model::TContourType contourType = FCrossSectionCurvesData->ContourType;
      // These two values stand for no quantity and must be caught before the table lookup.
      if (contourType == model::ctUndefined || contourType == model::ctNone) return {};
      return model::ContourTypeCaptions()[contourType];
    }
    default: break;
  }
  UnknownAxis(axis);
}

std::string TCsCurveGraphState::GetUnit(TAxes axis) const {
  switch (axis) {
    case XAxis:
      CheckLineVariableMode(FLineVariableMode);
      return FGenInfo->UnitTypeToString(FLineVariableMode == lvmAngle ? model::utAngle : model::utDistance);
    case YAxis: {
      const model::TContourType contourType = FCrossSectionCurvesData->ContourType;
      if (contourType == model::ctUndefined || contourType == model::ctNone) return {};
      return FGenInfo->UnitTypeToString(model::ContourTypeUnitTypes()[contourType]);
    }
    default: break;
  }
  UnknownAxis(axis);
}

void TCsCurveGraphState::SaveSettingsToXML(pugi::xml_node& parent) const {
  chartxml::WriteInt(parent, "LineVariableMode", static_cast<int>(FLineVariableMode));
  chartxml::WriteInt(parent, "CsCurveContourType", static_cast<int>(FCrossSectionCurvesData->ContourType));
}

void TCsCurveGraphState::LoadSettingsFromXML(const pugi::xml_node& parent) {
  int mode = 0;
  // A stored 7 becomes lvmZ (4) and a stored -1 becomes lvmLength (0), so a loaded mode passes
  // CheckLineVariableMode. Without the element the current mode stays.
  if (chartxml::ReadInt(parent, "LineVariableMode", mode))
    FLineVariableMode = static_cast<TLineVariableMode>(std::clamp(mode, 0, static_cast<int>(lvmZ)));
  int contourType = 0;
  if (chartxml::ReadInt(parent, "CsCurveContourType", contourType))
    FCrossSectionCurvesData->ContourType =
        static_cast<model::TContourType>(std::clamp<int>(contourType, 0, model::kContourTypeCount - 1));
}

void TCsCurveGraphState::SaveDataToXML(pugi::xml_node& parent) const {
  pugi::xml_node data = parent.append_child("CrossSectionCurvesData");
  FCrossSectionCurvesData->SaveToXML(data);
}

void TCsCurveGraphState::LoadDataFromXML(const pugi::xml_node& parent) {
  // Without the element the existing data stays whole, including a quantity just taken from the
  // settings.
  if (const pugi::xml_node data = parent.child("CrossSectionCurvesData")) FCrossSectionCurvesData->LoadFromXML(data);
}

}  // namespace vrk::curves
