#pragma once
// Graph-type states: what only one kind of chart needs, kept by the chart
// under its graph type. The chart asks the state of its current graph type
// for axis captions and units and lets it write and read its own settings
// and data in the chart file.
//
// The one state is TCsCurveGraphState, of cross-section curves charts: the
// quantity along the section that the horizontal axis shows (the line
// variable), the result quantity, and the stored geometry of the curves.
// Its settings go into the chart's "Settings" element ("LineVariableMode",
// "CsCurveContourType"), its data into "Data" ("CrossSectionCurvesData":
// "StepNames", "CrossSectionGeometries", "CsCurveContourType"). A chart
// reads its settings before its data, so the data's quantity wins.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "curves/charts/curve_definitions.h"
#include "curves/crosssection/cs_curve_connection.h"
#include "model/definitions/contour_type.h"

namespace pugi {
class xml_node;
}
namespace vrk::model {
class TGenInfo;
}

namespace vrk::curves {

class TSpecificGraphTypeState {
 public:
  virtual ~TSpecificGraphTypeState() = default;
  virtual std::string GetAxesDescription(TAxes axis) const = 0;
  virtual std::string GetUnit(TAxes axis) const = 0;
  virtual void LoadSettingsFromXML(const pugi::xml_node& parent) = 0;
  virtual void SaveSettingsToXML(pugi::xml_node& parent) const = 0;
  virtual void LoadDataFromXML(const pugi::xml_node& parent) = 0;
  virtual void SaveDataToXML(pugi::xml_node& parent) const = 0;
};

enum TLineVariableMode : std::uint8_t { lvmLength = 0, lvmAngle = 1, lvmX = 2, lvmY = 3, lvmZ = 4 };

// The stored curves of a cross-section curves chart: per curve (step) its
// caption and the segment groups of its cut.
class TCrossSectionCurvesData {
 public:
  void SaveToXML(pugi::xml_node& parent) const;
  // Clears and reads the names and geometries when their elements exist;
  // takes the quantity when it is there.
  void LoadFromXML(const pugi::xml_node& parent);

  std::vector<std::string> StepNames;
  std::vector<TCrossSectionCurveGroups> CrossSectionGeometries;
  model::TContourType ContourType = model::ctUndefined;
};

class TCsCurveGraphState : public TSpecificGraphTypeState {
 public:
  // "genInfo" gives the unit symbols; it must not be null ("Fatal error:
  // tried to assign an unassigned object to TAssignedObject") and must
  // outlive the state.
  explicit TCsCurveGraphState(const model::TGenInfo* genInfo);

  // x: the translated "Length", "Angle", "X coordinate", "Y coordinate",
  // "Z coordinate"; y: the quantity's caption, empty for ctUndefined and
  // ctNone. Another axis or mode raises ECurvesError "Fatal error: unknown
  // axis type: %d" / "... unknown line variable mode: %d".
  std::string GetAxesDescription(TAxes axis) const override;
  // x: the symbol of utAngle for lvmAngle, of utDistance otherwise; y: the
  // symbol of the quantity's unit type, empty for ctUndefined and ctNone.
  std::string GetUnit(TAxes axis) const override;
  void LoadSettingsFromXML(const pugi::xml_node& parent) override;
  void SaveSettingsToXML(pugi::xml_node& parent) const override;
  void LoadDataFromXML(const pugi::xml_node& parent) override;
  void SaveDataToXML(pugi::xml_node& parent) const override;

  TLineVariableMode LineVariableMode() const { return FLineVariableMode; }
  void SetLineVariableMode(TLineVariableMode value) { FLineVariableMode = value; }
  // The chart was opened from the project's stored charts: no new steps.
  bool IsLoadedFromCurvesManager() const { return FIsLoadedFromCurvesManager; }
  void SetIsLoadedFromCurvesManager(bool value) { FIsLoadedFromCurvesManager = value; }
  TCrossSectionCurvesData& CrossSectionCurvesData() { return *FCrossSectionCurvesData; }
  const TCrossSectionCurvesData& CrossSectionCurvesData() const { return *FCrossSectionCurvesData; }
  // Replaces the curves data wholesale (a new result quantity).
  void SetCrossSectionCurvesData(std::unique_ptr<TCrossSectionCurvesData> data);

 private:
  TLineVariableMode FLineVariableMode = lvmLength;
  const model::TGenInfo* FGenInfo;
  bool FIsLoadedFromCurvesManager = false;
  std::unique_ptr<TCrossSectionCurvesData> FCrossSectionCurvesData;
};

// The message of a missing object handed where one is required.
inline constexpr const char* kUnassignedObjectMessage =
    "Fatal error: tried to assign an unassigned object to TAssignedObject";

}  // namespace vrk::curves
