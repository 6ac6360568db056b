#pragma once
// STL export of a 3D model: the outer surface of the active soil elements
// (faces that have no active neighbour), with every enabled beam drawn as a
// thin tube of ten sides, written twice: as binary STL with a colour per
// facet and as ASCII STL (the name's extension replaced by ".stla").
//
// Coordinates are moved and scaled so that the model's bounds start at the
// origin and their largest extent is 10, and turned so that the model's Y
// axis becomes the file's Z (up) axis: T(X, Y, Z) = s (X - mx, -(Z - mz),
// Y - my). T is a rotation with a uniform scale, so facets keep their
// orientation. A model of zero extent is refused (EExportError) before any
// file is made.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "geometry/point.h"

namespace vrk::model {
class TSoilElem;
}
namespace vrk::results {
class TDataModel;
}

namespace vrk::exports {

// What the exporter reads, in list order.
struct TStlModel {
  std::vector<const model::TSoilElem*> SoilElements;
  // The node positions of each enabled beam.
  std::vector<std::vector<geometry::TVrkPointRec>> Beams;
  geometry::TVrkPointRec BoundsMin;
  geometry::TVrkPointRec BoundsMax;
};

// The soil elements, enabled beams and geometry bounds of a data model.
TStlModel StlModelOf(results::TDataModel& dataModel);

// The attribute word of a facet of colour "colour" (low byte red): 0x8000 +
// five bits per component, blue highest. Raises EExportError for a colour
// with the sign bit set (a system colour, not plain RGB).
std::uint16_t StlColourAttribute(std::int32_t colour);

class TSTLExporter {
 public:
  // Writes "fileName" (binary) and its ".stla" twin (ASCII); both replaced.
  void Export(const TStlModel& model, const std::filesystem::path& fileName);

  int NrFacets() const { return FNrFacets; }
  const geometry::TVrkPointRec& Offset() const { return FOffset; }
  double Scale() const { return FScale; }

 private:
  struct TFacet {
    geometry::TVrkPointRec Normal;
    geometry::TVrkPointRec Vertices[3];
    std::uint16_t Attribute;
  };
  geometry::TVrkPointRec Transform(const geometry::TVrkPointRec& p) const;
  void AddSurface(const TStlModel& model);
  void AddTube(const geometry::TVrkPointRec& p, const geometry::TVrkPointRec& q);

  std::vector<TFacet> FFacets;
  int FNrFacets = 0;
  geometry::TVrkPointRec FOffset;
  double FScale = 1;
};

}  // namespace vrk::exports
