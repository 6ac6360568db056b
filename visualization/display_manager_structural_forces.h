#pragma once
// The display state of structural-forces views (forces along the centre
// lines of structures made of volume elements): the force component shown,
// a contour type held in a change notifier so that the view's centre lines
// follow it, the scale group of that component, and the plot types the
// diagrams offer (filled or outlines only).
//
//   TDisplayManagerStructuralForces       3D views (volume piles), starting
//                                         with the normal force N
//   TDisplayManagerSoilStructureForces    2D views (volume plates), starting
//                                         with the bending moment M
//   TDisplayManagerCrossSectionStructural-
//   Forces                                views of free cross sections
//                                         (volume plates in the plane),
//                                         starting with N_1
//
// The component is stored in the view node as "ForceType" (its ordinal);
// a node without one reads as ctNone (200). Main thread only.

#include <array>

#include <pugixml.hpp>

#include "model/definitions/contour_type.h"
#include "runtime/change_notifier.h"
#include "visualization/display_manager_cross_section.h"
#include "visualization/display_manager_model.h"

namespace vrk::visualization {

inline constexpr int kStructuralForcesPlotReport = 395;

class TDisplayManagerStructuralForcesBase : public TDisplayManagerModel {
 public:
  using TContourTypeNotifier = runtime::TChangeNotifier<model::TContourType>;

  ~TDisplayManagerStructuralForcesBase() override;

  model::TContourType GetContourType() const { return FContourChangeNotifier->Value(); }
  // A different value raises OnContourTypeChanged with it.
  void SetContourType(model::TContourType value) { FContourChangeNotifier->SetValue(value); }
  TContourTypeNotifier::TEvent& OnContourTypeChanged() { return FContourChangeNotifier->OnValueChanged(); }
  TContourTypeNotifier& ContourTypeChangeNotifier() { return *FContourChangeNotifier; }

  virtual model::TContourType GetDefaultContourType() const = 0;
  // Chooses the scale-group table: 3D piles or 2D plates.
  virtual bool GetIs3D() const = 0;

  // The scale group of the component shown (normal force, shear force or
  // bending moment); another component falls back to the report's.
  model::TScaleGroup GetScaleGroup() const override;
  // Filled diagrams (preferred) or outlines only.
  void SetPlotTypes() override;
  // The legend explains the diagrams' values once a range was found.
  bool CanDisplayLegend() const override { return HasMinMax(); }

  // Adds "ForceType" (the ordinal) below "node".
  void SaveForceTypeToXML(pugi::xml_node node) const;
  // The "ForceType" child of "node", ctNone (200) when the node or the
  // child is missing, set through the notifier. A value that is no contour
  // type raises EDisplayManagerError naming it; nothing changes then.
  void LoadForceTypeFromXML(const pugi::xml_node& node);

 protected:
  // The report "Forces plot" of "catalogue" (none when missing), no
  // display state taken over; the notifier starts with "defaultType".
  TDisplayManagerStructuralForcesBase(const TDisplayManProjectData& projectData,
                                      const reports::TReportInformationList& catalogue,
                                      model::TContourType defaultType);

 private:
  std::unique_ptr<TContourTypeNotifier> FContourChangeNotifier;
};

class TDisplayManagerStructuralForces final : public TDisplayManagerStructuralForcesBase {
 public:
  TDisplayManagerStructuralForces(const TDisplayManProjectData& projectData,
                                  const reports::TReportInformationList& catalogue)
      : TDisplayManagerStructuralForcesBase(projectData, catalogue, model::ctLinearStructureN) {}
  model::TContourType GetDefaultContourType() const override { return model::ctLinearStructureN; }
  bool GetIs3D() const override { return true; }
};

class TDisplayManagerSoilStructureForces final : public TDisplayManagerStructuralForcesBase {
 public:
  TDisplayManagerSoilStructureForces(const TDisplayManProjectData& projectData,
                                     const reports::TReportInformationList& catalogue)
      : TDisplayManagerStructuralForcesBase(projectData, catalogue, model::ct2DM) {}
  model::TContourType GetDefaultContourType() const override { return model::ct2DM; }
  bool GetIs3D() const override { return false; }
};

// The display state of structural-forces views of a free cross section: the
// cross-section display state with the force component of plates in the
// plane (a change notifier, ctPlaneStructureN11 at first), the 3D scale
// groups, filled or open diagrams and a legend range that is not locked.
// Choosing a component also shows a copy of its image report restricted to
// free sections, so that the title and unit name it; the catalogue's
// report is not changed. The catalogue must outlive the display manager.
class TDisplayManagerCrossSectionStructuralForces final : public TDisplayManagerCrossSection {
 public:
  using TContourTypeNotifier = runtime::TChangeNotifier<model::TContourType>;

  TDisplayManagerCrossSectionStructuralForces(const TDisplayManProjectData& projectData,
                                              const reports::TReportInformationList& catalogue);
  ~TDisplayManagerCrossSectionStructuralForces() override;

  model::TContourType GetContourType() const { return FContourChangeNotifier->Value(); }
  // Raises OnContourTypeChanged when it differs, then shows the copy of
  // the component's image report (nothing when the catalogue has none).
  void SetContourType(model::TContourType value);
  TContourTypeNotifier::TEvent& OnContourTypeChanged() { return FContourChangeNotifier->OnValueChanged(); }

  model::TScaleGroup GetScaleGroup() const override;
  void SetPlotTypes() override;
  bool CanDisplayLegend() const override { return HasMinMax(); }
  void SaveForceTypeToXML(pugi::xml_node node) const;
  // As TDisplayManagerStructuralForcesBase::LoadForceTypeFromXML.
  void LoadForceTypeFromXML(const pugi::xml_node& node);

 private:
  std::unique_ptr<TContourTypeNotifier> FContourChangeNotifier;
};

// The components the Forces menu of a structural-forces view of a cross
// section offers, in menu order: N_1, N_2, Q_12, Q_23, Q_13, M_11, M_22,
// M_12.
const std::array<model::TContourType, 8>& CrossSectionStructuralForcesContourTypes();

// "ForceType" of "node" read as in LoadForceTypeFromXML (ctNone when the
// node or the child is missing); raises EDisplayManagerError naming a value
// that is no contour type.
model::TContourType ReadForceTypeFromXML(const pugi::xml_node& node);

// The scale group of a force component in the 3D (piles, also 3D cross
// sections) or 2D (plates) table; sgUndefined for a component without an
// entry.
model::TScaleGroup StructuralForcesScaleGroup(model::TContourType contourType, bool is3D);

// The components the Forces menu of a structural-forces view offers, in
// menu order: N, Q_13, Q_23, M_2, M_3 in 3D, N, Q, M in 2D (the coordinate
// entries of the tables are skipped).
std::vector<model::TContourType> StructuralForcesMenuContourTypes(bool is3D);

}  // namespace vrk::visualization
