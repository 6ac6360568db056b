#pragma once
// TPrincipalDirections draws tensor results as principal directions: one
// line per direction through a point, its length the scaled principal value,
// with arrow heads for tensile values in 2D models. Which directions and
// values a displayed quantity shows (strains, effective or total stresses,
// pore pressures) is decided by ClassifyPrincipalQuantity. The lines go into
// one batched line record. The display manager, colour manager and record
// are not owned and must outlive the object.

#include <array>
#include <cstdint>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "plot/color_table.h"
#include "plot/plot_rec_batches.h"
#include "results/tensors/strain_rec.h"
#include "results/tensors/stress_rec.h"
#include "visualization/display_manager.h"

namespace vrk::visualization {

// The tensor a principal-direction quantity is built of, and what is drawn.
struct TPrincipalQuantity {
  enum class TSource : std::uint8_t { psNone, psStrain, psStress, psPorePressure };
  TSource Source = TSource::psNone;
  // 0: all three directions; 1..3: that direction only.
  int Direction = 0;
  // The pore pressure is added to each principal value (total stresses).
  bool AddPorePressure = false;
};

TPrincipalQuantity ClassifyPrincipalQuantity(model::TContourType contourType);

// The tensor components a principal-direction quantity is summed from: six
// strain components (xx, yy, zz, xy, yz, zx) or the six effective stress
// components, and the pore-pressure quantity added beside them (ctNone for
// none). A quantity of no principal directions sums nothing.
struct TPrincipalComponents {
  std::array<model::TContourType, 6> Strain{};
  bool HasStrain = false;
  std::array<model::TContourType, 6> Stress{};
  bool HasStress = false;
  model::TContourType PorePressure = model::ctNone;
};

TPrincipalComponents GetPrincipalComponents(model::TContourType contourType);

// Keeps the running extremes of a quantity over stress points: a larger
// value (or smaller) replaces the extreme and its id; equal values keep the
// earlier one; a non-finite value changes nothing.
void DetermineMinMaxStressPointValues(double value, std::int32_t id, double& minValue, double& maxValue,
                                      std::int32_t& minId, std::int32_t& maxId);

class TPrincipalDirections {
 public:
  // "meshDiag": lines at least this long are not drawn; "is3D": no arrow
  // heads.
  TPrincipalDirections(const TDisplayManager& displayManager, const plot::TColorManager& colorManager,
                       plot::TPlotRecLinePieces& lines, double meshDiag, bool is3D);

  // The directions and values the displayed quantity draws for the summed
  // strain and stress records and pore pressure "p"; answers their number
  // (0..3), filling "directions" and "values" from the front.
  int GetPrincipalDirections(const results::TStrainRec& strain, const results::TStressRec& stress, double p,
                             geometry::TVrkPointRec (&directions)[3], double (&values)[3]) const;
  // The principal directions of the displayed quantity at "point", from the
  // summed strain and stress records and pore pressure "p".
  void DrawPrincipalDirections(const geometry::TVrkPointRec& point, const results::TStrainRec& strain,
                               const results::TStressRec& stress, double p);
  // One line through "point" along unit "direction" for value "value".
  void DrawPrincipalDirection(const geometry::TVrkPointRec& point, const geometry::TVrkPointRec& direction,
                              double value);

 private:
  plot::TColorValue LineColor(double value) const;

  const TDisplayManager& FDisplayManager;
  const plot::TColorManager& FColorManager;
  plot::TPlotRecLinePieces& FLines;
  double FMeshDiag;
  bool FIs3D;
};

}  // namespace vrk::visualization
