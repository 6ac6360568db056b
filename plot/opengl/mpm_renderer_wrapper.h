#pragma once
// The bridge to the material-point renderer: material points are no plot
// records; a renderer object draws them straight from a step's results
// after the plot layers (OpenGL 3.3). TMPMRendererWrapper owns that object,
// keeps the settings to send and sends them all before every drawing.
//
// The renderer object's interface (IMPMRenderer) has the library's ten
// methods; each returns a status (negative = failure, raised as EPlotError
// by the wrapper). Our own implementation lives in mpm_point_renderer.h;
// tests may inject another through the factory.
//
// Picking colours of material points are $400000 + a picking index the
// renderer object chooses; IMPMPickIndex answers which points were drawn
// under an index.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/definitions/contour_type.h"
#include "plot/plot_rec_batches.h"
#include "plot/plot_types.h"

namespace vrk::plot::opengl {

enum TMPMRenderPlotType : std::uint8_t { mpmrptNoResult, mpmrptScalar, mpmrptVector, mpmrptTensor };

struct TSingleColor {
  float Red = 0, Green = 0, Blue = 0, Alpha = 0;
};
using TSingleColorMap = std::vector<TSingleColor>;

inline constexpr std::uint32_t kFirstMPMPickColor = 0x400000;
inline constexpr std::uint32_t kLastMPMPickColor = 0x7FFFFF;

// The step's material points as the renderer object reads them; the
// "results handle" handed to it.
class IMPMPointData {
 public:
  virtual ~IMPMPointData() = default;
  // Identifiers and positions (x, y, z per point) of a cluster's points.
  virtual std::int32_t ClusterPoints(std::uint32_t clusterIndex, std::vector<std::uint64_t>& ids,
                                     std::vector<float>& xyz) = 0;
  // Per point of the cluster, in the same order: 1 (scalar), 3 (vector) or
  // 9 (tensor, row by row) values of the result.
  virtual std::int32_t PointValues(std::uint32_t resultIndex, std::uint32_t clusterIndex, int components,
                                   std::vector<float>& values) = 0;
};

// The results of one step of a material-point project.
class IMPMResults {
 public:
  virtual ~IMPMResults() = default;
  // The handle the renderer object takes.
  virtual std::int32_t GetResultsHandle(IMPMPointData*& handle) = 0;
  // A point's position, for picking.
  virtual std::int32_t GetMaterialPointCoordinates(std::uint64_t id, double& x, double& y, double& z) = 0;
};

// Which points were drawn under a picking index (colour - $400000).
class IMPMPickIndex {
 public:
  virtual ~IMPMPickIndex() = default;
  virtual std::int32_t GetPickCount(std::uint32_t index, std::uint64_t& count) = 0;
  virtual std::int32_t GetPickID(std::uint32_t index, std::uint64_t position, std::uint64_t& id) = 0;
};

class IMPMRenderer {
 public:
  virtual ~IMPMRenderer() = default;
  virtual std::int32_t RenderCluster(std::uint32_t clusterIndex, std::int32_t reserved) = 0;
  virtual std::int32_t SetResultsHandle(IMPMPointData* handle, std::int32_t reserved) = 0;
  virtual std::int32_t SetResultIndex(std::uint32_t resultIndex, std::int32_t reserved) = 0;
  virtual std::int32_t SetRenderPlotType(std::uint32_t plotType, std::int32_t reserved) = 0;
  virtual std::int32_t SetTensorMode(std::uint32_t mode, std::int32_t reserved) = 0;
  virtual std::int32_t SetPicking(const bool& picking, std::int32_t reserved) = 0;
  virtual std::int32_t SetPointSizeInPixels(std::uint32_t size, std::int32_t reserved) = 0;
  virtual std::int32_t SetLegend(std::uint32_t resultIndex, const float& minimum, const float& range,
                                 const float& colors, std::uint32_t count, std::int32_t reserved) = 0;
  virtual std::int32_t SetClusterColor(std::uint32_t clusterIndex, const float& red, const float& green,
                                       const float& blue, std::int32_t reserved) = 0;
  virtual std::int32_t SetArrowScaling(const float& scale, std::int32_t reserved) = 0;
  // The picking-index table of the last picking drawing; null when the
  // object keeps none.
  virtual IMPMPickIndex* PickIndex() { return nullptr; }
};

using TMPMRendererFactory = std::function<std::unique_ptr<IMPMRenderer>()>;
// Our own renderer object (GL 3.3 points, arrows and crosses).
std::unique_ptr<IMPMRenderer> CreateMPMPointRenderer();

// A visible cluster: its ID and its colour (red in the low byte).
struct TMPMClusterColor {
  std::int32_t ClusterID = 0;
  std::int32_t Color = 0;
};

class TMPMRendererWrapper {
 public:
  // "results" must outlive the wrapper (or be replaced by SetResults).
  explicit TMPMRendererWrapper(IMPMResults* results, TMPMRendererFactory factory = CreateMPMPointRenderer);
  std::unique_ptr<TMPMRendererWrapper> Clone() const;

  // Whether the current context offers OpenGL 3.3; asked once.
  bool CheckOpenGLVersion();
  // Sends every setting, then draws each visible cluster. Nothing without
  // visible clusters; an empty colour map raises EPlotError.
  void Render(bool forPicking);

  // Empties the visible clusters.
  void SetResults(IMPMResults* results);
  IMPMResults* Results() const { return FResults; }
  // Raises EPlotError "Unsupported enum: %d" outside the four.
  void SetPlotType(int plotType);
  TMPMRenderPlotType PlotType() const;
  // 1, 2, 3 (one component) or 4 (the whole quantity); else raises.
  void SetTensorVisualizationMode(int mode);
  void SetResultIdx(std::uint32_t index) { FResultIdx = index; }
  // Pixels = trunc(symbolFactor x 17 + 3).
  void SetPointSize(double symbolFactor);
  // Rounded half to even.
  void ScalePointSize(double scaleFactor);
  std::uint32_t PointSizeInPixels() const { return FPointSize; }
  void SetArrowScale(double scale) { FArrowScale = static_cast<float>(scale); }
  void SetLegendColorMap(const TColorMap& colorMap, double legendMin, double legendMax);
  // Replaces the visible clusters and sends their colours. A negative
  // colour (a system colour) raises EPlotError naming the cluster.
  void SetVisibleClusters(const std::vector<TMPMClusterColor>& clusters);
  const std::vector<TMPMClusterColor>& VisibleClusters() const { return FVisibleClusters; }
  IMPMRenderer& Renderer() { return *FMPMRenderer; }
  const TSingleColorMap& LegendColorMap() const { return FLegendColorMap; }

 private:
  TMPMRendererFactory FFactory;
  std::unique_ptr<IMPMRenderer> FMPMRenderer;
  IMPMResults* FResults;
  std::uint32_t FPlotType = mpmrptNoResult;
  std::uint32_t FResultIdx = 0;
  std::vector<TMPMClusterColor> FVisibleClusters;
  std::uint32_t FPointSize = 3;
  float FArrowScale = 1;
  std::uint32_t FTensorVisualizationMode = 4;
  TSingleColorMap FLegendColorMap;
  float FLegendMin = 0;
  float FLegendRange = 0;
  bool FIsFirstTime = true;
  bool FIsOpenGLVersionOK = true;
};

// The view's plot type in the renderer's terms; an ordinal above 38 raises
// EPlotError "Unsupported contourtype: %d".
TMPMRenderPlotType PlotTypeToMPMPlotType(int plotType);
// Principal components map to their whole quantity; others unchanged.
model::TContourType MPMComponentParentType(model::TContourType type);
// 1, 2 or 3 for the components, 4 for anything else.
int MPMComponentIndex(model::TContourType type);

}  // namespace vrk::plot::opengl
