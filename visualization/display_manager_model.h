#pragma once
// The display state of model views and of forces views in an opened
// project: which report a new model view may show (falling back along the
// report's alternatives to report 278 "Connectivity plot"), which plot
// types each result quantity offers, which plastic-point flags a view
// starts with for the project's call type, and the force flags a forces
// view starts with.

#include <vector>

#include "reports/flag_types.h"
#include "reports/report_information.h"
#include "visualization/display_manager.h"

namespace vrk::visualization {

inline constexpr int kReportConnectivityPlotID = 278;
inline constexpr int kReportDeformedMeshID = 235;
inline constexpr int kReportQualityID = 385;
inline constexpr int kReportTableOfQualityID = 387;

// The hidden toggle that offers further plot types for some quantities.
inline constexpr const char* kExperimentalPlotTypesToggle = "OUTPUT_EXPERIMENTAL_PLOTS";

// The plastic-point flag group: 40 to 44, 76 to 80, 85, 88 to 90 and 92.
reports::TGeometryFlagSet PlasticPointGeometryFlags();
inline constexpr int kElasticPointFlag = 85;

// The report a model view of the project shows when "wished" is asked for:
// in 2D the quality table becomes the quality plot; quantities the project
// cannot have (OCR-like ones without Cam-Clay or softening models, state
// parameters without user-defined models, none) become "Deformed mesh";
// then the first report along the alternatives that is available for soil,
// the call type and the cross-section type, else "Connectivity plot". Null
// when "wished" is null or the catalogue lacks a report it needs.
const reports::TReportInformation* GetValidModelDisplayType(const reports::TReportInformation* wished,
                                                            const TDisplayManProjectData& projectData,
                                                            const reports::TReportInformationList& catalogue);

// The plastic-point flags of the call type: none for meshes, previews and
// curves, the elastic points alone for mesh-point selection, every one but
// the elastic points for results. The other flags stay. Raises
// std::invalid_argument "Unexpected CallType: %d" for other call types.
reports::TGeometryFlagSet CallTypeGeometryFlags(const reports::TGeometryFlagSet& flags, model::TCallType callType);

// The plot types a model view offers for "report" and the one it starts
// with; "plane2D": a 2D project drawn in the plane (no iso areas, single
// iso areas or shrunk plots); "experimental": the experimental plot types
// are offered too. Mesh-quality reports also set the legend's iso value
// to 0.1 (QualityIsoValue); quantities without a rule of their own keep
// the plot types they have (Unchanged).
struct TModelPlotTypes {
  TPlotTypeSet Types;
  plot::TPlotType Default = plot::ptNone;
  bool Unchanged = false;
  bool QualityIsoValue = false;
};
TModelPlotTypes ModelPlotTypesFor(const reports::TReportInformation* report, bool plane2D, bool experimental);
// The plot types of model views for the display manager's report, as
// TDisplayManagerModel::SetPlotTypes chooses them, on any display manager.
void ApplyModelPlotTypes(TDisplayManager& display);

using TScaleGroupArray = std::vector<model::TScaleGroup>;

class TDisplayManagerModel : public TDisplayManager {
 public:
  // The report shown: that of "displayManager" (whose state the new one
  // takes over) made valid for the project; when that falls back to the
  // connectivity plot, "displayType" made valid instead; without a display
  // manager "displayType" made valid; without either the connectivity
  // plot. Then the plastic-point flags of the call type, and in projects
  // other than plane 2D ones no rulers. Raises what CallTypeGeometryFlags
  // and the flag manager raise.
  TDisplayManagerModel(const reports::TReportInformation* displayType, const TDisplayManager* displayManager,
                       const TDisplayManProjectData& projectData, const reports::TReportInformationList& catalogue);

  // The scale groups a model view offers: point, line, area and water
  // loads, the three bending moments, connectivity and local axes.
  virtual TScaleGroupArray GetDefaultScaleGroups() const;
  void SetPlotTypes() override;
  const reports::TReportInformationList& Catalogue() const { return FCatalogue; }

 protected:
  // For kinds with another flag manager; "validateReport": the wished
  // reports are made valid for model views.
  TDisplayManagerModel(const reports::TReportInformation* displayType, const TDisplayManager* displayManager,
                       const TDisplayManProjectData& projectData, const reports::TReportInformationList& catalogue,
                       std::unique_ptr<reports::TFlagManager> flagManager, bool validateReport);

 private:
  const reports::TReportInformationList& FCatalogue;
};

// Forces views: every report is taken as asked, no plot types are offered,
// and a view whose flags show forces neither as loads nor as equivalent
// forces starts with the forces as loads: gravity, structure, load and
// prescribed-displacement forces, normal soil stresses and water pressures.
// The legend of a forces view is the length scale of its force arrows.
class TDisplayManagerForces : public TDisplayManagerModel {
 public:
  TDisplayManagerForces(const reports::TReportInformation* displayType, const TDisplayManager* displayManager,
                        const TDisplayManProjectData& projectData, const reports::TReportInformationList& catalogue);
  void SetPlotTypes() override;
  bool CanDisplayLegend() const override;
  plot::TLegendMode GetLegendMode() const override { return plot::lmDistance; }
};

}  // namespace vrk::visualization
