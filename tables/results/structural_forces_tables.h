#pragma once
// Tables of structural forces in volumes: for every cut point of every
// segment's primary cut along the centre lines of a structure modelled with
// volume elements (results/centerlines/structural_forces.h), the point's
// coordinates and the forces of the structure kind, shown in the "Table of
// results" view.
//
//   TTableDataStructuralForces2D              volume plates of 2D projects
//                                             (N, Q, M; kind 44)
//   TTableDataStructuralForces3D              volume piles (N, Q_13, Q_23,
//                                             M_2, M_3; kind 46)
//   TTableDataStructuralForces3DCrossSection  volume plates in a plane 3D
//                                             cross section (the eight plate
//                                             forces; kind 47)
//
// A fill evaluates each force quantity in turn on all segments (the same
// walk order every time) and keeps the values in its own copies of the cut
// elements, one value slot per quantity; the copies are made at the first
// fill and only receive new values afterwards. Without centre lines the
// table has its columns and no rows.
//
// Stored form: "TableType", "DisplayType", the visibility state (when the
// table has one) and the centre lines ("CenterLines"; read only when the
// project offers structural forces). Main thread only.

#include <memory>
#include <span>
#include <string>

#include "model/definitions/contour_type.h"
#include "results/centerlines/structural_forces.h"
#include "results/crosssections/cross_section_soil_elem.h"
#include "tables/results/cross_section_tables.h"

namespace vrk::plot {
class TVisibilityManager;
}

namespace vrk::tables {

// The columns over the collected cut elements: those of the cross-section
// point table, then one value column per force quantity.
class TTableConstructorSoilStructure : public TTableConstructorCrossSection {
 public:
  TTableConstructorSoilStructure(ITableProject& project, bool is3DCrossSection);

 protected:
  void SetCaption() override;
  void CreateColumns() override;

 private:
  bool FIs3DCrossSection;
};

class TTableDataStructuralForces : public TTableDataBase {
 public:
  ~TTableDataStructuralForces() override;

  // The force quantities, value slot 0 upward.
  virtual std::span<const model::TContourType> ForceTypes() const = 0;
  // "Structural forces in volume plates" / "... piles" (translated).
  virtual std::string GetForcesTitle() const = 0;

  // Evaluates every force quantity on all segments into the collected
  // elements.
  virtual void CalcForceTypes();
  void CalcSingleForceType(int valueIndex);
  virtual void SetSegmentForceType(results::TStructuralForcesSegment& segment, int valueIndex);

  results::TStructuralForcesCenterLinesList& CenterLines() const { return *FCenterLines; }
  const results::TCrossSectionSoilElemList& CrossSectionSoilElems() const { return FCrossSectionSoilElems; }
  plot::TVisibilityManager* VisibilityManager() const { return FVisibilityManager.get(); }
  bool Is3DCrossSection() const { return FIs3DCrossSection; }

  bool IsCrossection() const override { return true; }
  // The report is kept as it is.
  const reports::TReportInformation* GetTableReport(const reports::TReportInformation& report) const override;
  model::TTableDataType GetDisplayTypeForPointKind(model::TNSPMPType) const override { return model::tdElementNodes; }
  // "<call type>, <forces title>[, <phase and step>]".
  std::string GetCaption() const;
  std::unique_ptr<TTableConstructorReport> Build(TTableManager& manager, const TTableProgress& progress) override;

  void SaveToXML(pugi::xml_node root) const override;
  // "Unable to find TableType" for a report the catalogue does not know.
  void LoadFromXML(const pugi::xml_node& root) override;

 protected:
  // "visibility" and "centerLines" (either may be null) are copied.
  TTableDataStructuralForces(ITableProject& project, const plot::TVisibilityManager* visibility,
                             const results::TStructuralForcesCenterLinesList* centerLines, bool is3DCrossSection);
  void CopySettingsTo(TTableDataStructuralForces& clone) const;

 private:
  std::unique_ptr<plot::TVisibilityManager> FVisibilityManager;
  std::unique_ptr<results::TStructuralForcesCenterLinesList> FCenterLines;
  results::TCrossSectionSoilElemList FCrossSectionSoilElems;
  // The previous fill's elements: the table shown until a fill ends reads
  // them.
  results::TCrossSectionSoilElemList FPreviousCrossSectionSoilElems;
  bool FIs3DCrossSection;
};

// Stored-view kind 44.
class TTableDataStructuralForces2D final : public TTableDataStructuralForces {
 public:
  explicit TTableDataStructuralForces2D(ITableProject& project, const plot::TVisibilityManager* visibility = nullptr,
                                        const results::TStructuralForcesCenterLinesList* centerLines = nullptr);
  std::span<const model::TContourType> ForceTypes() const override;
  std::string GetForcesTitle() const override;
  std::unique_ptr<visualization::TVisualizationDataBase> Clone() const override;
};

// Stored-view kind 46.
class TTableDataStructuralForces3D final : public TTableDataStructuralForces {
 public:
  explicit TTableDataStructuralForces3D(ITableProject& project, const plot::TVisibilityManager* visibility = nullptr,
                                        const results::TStructuralForcesCenterLinesList* centerLines = nullptr);
  std::span<const model::TContourType> ForceTypes() const override;
  std::string GetForcesTitle() const override;
  std::unique_ptr<visualization::TVisualizationDataBase> Clone() const override;
};

// Stored-view kind 47.
class TTableDataStructuralForces3DCrossSection final : public TTableDataStructuralForces {
 public:
  explicit TTableDataStructuralForces3DCrossSection(
      ITableProject& project, const plot::TVisibilityManager* visibility = nullptr,
      const results::TStructuralForcesCenterLinesList* centerLines = nullptr);
  std::span<const model::TContourType> ForceTypes() const override;
  std::string GetForcesTitle() const override;
  std::unique_ptr<visualization::TVisualizationDataBase> Clone() const override;
};

}  // namespace vrk::tables
