/*
 * Keeps the settings for drawing material points and passes them to a renderer object made by a
 * factory. Most settings are only stored by their setters and sent together by Render, which then
 * draws the visible clusters one by one. Cluster colours are the exception: they go to the
 * renderer as soon as the visible clusters are set. Failure statuses from the renderer or the
 * results become exceptions. The functions at the end translate the program's plot and contour
 * types into the renderer's plot types and component numbers.
 */
#include "plot/opengl/mpm_renderer_wrapper.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "plot/plot_errors.h"

namespace vrk::plot::opengl {

namespace {

// Only negative statuses are failures; zero and positive ones pass.
void Check(std::int32_t status, const char* call) {
  if (status < 0)
    throw EPlotError(std::string("Material-point renderer: ") + call + " failed with status " + std::to_string(status));
}

}  // namespace

// The factory is stored before it is called, which relies on FFactory being declared before
// FMPMRenderer. It is kept so that Clone can make another renderer.
TMPMRendererWrapper::TMPMRendererWrapper(IMPMResults* results, TMPMRendererFactory factory)
    : FFactory(std::move(factory)), FMPMRenderer(FFactory()), FResults(results) {
  if (!FMPMRenderer) throw EPlotError("Material-point renderer: the library made no renderer");
}

// The copy gets a renderer object of its own but shares the results. Plain fields suffice for what
// Render sends each time.
std::unique_ptr<TMPMRendererWrapper> TMPMRendererWrapper::Clone() const {
  auto copy = std::make_unique<TMPMRendererWrapper>(FResults, FFactory);
  copy->FPlotType = FPlotType;
  copy->FResultIdx = FResultIdx;
  copy->FPointSize = FPointSize;
  copy->FArrowScale = FArrowScale;
  copy->FTensorVisualizationMode = FTensorVisualizationMode;
  copy->FLegendColorMap = FLegendColorMap;
  copy->FLegendMin = FLegendMin;
  copy->FLegendRange = FLegendRange;
  // Goes through the setter because the new renderer has no cluster colours yet and Render does
  // not send them.
  copy->SetVisibleClusters(FVisibleClusters);
  return copy;
}

// The first call needs a current context, as its answer is kept for later calls.
bool TMPMRendererWrapper::CheckOpenGLVersion() {
  if (FIsFirstTime) {
    FIsFirstTime = false;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Without a version string both numbers stay 0 and the answer is no; "3.2" fails and "4.0"
    // passes.
    int major = 0, minor = 0;
    if (version) std::sscanf(version, "%d.%d", &major, &minor);
    FIsOpenGLVersionOK = major > 3 || (major == 3 && minor >= 3);
  }
  return FIsOpenGLVersionOK;
}

void TMPMRendererWrapper::Render(bool forPicking) {
  if (FVisibleClusters.empty()) return;
  // A legend without colours cannot colour anything: say so rather than
  // hand the renderer an empty table.
  if (FLegendColorMap.empty()) throw EPlotError("Material-point renderer: the legend colour map is empty");
  IMPMPointData* handle = nullptr;
  if (!FResults) throw EPlotError("Material-point renderer: no results");
  Check(FResults->GetResultsHandle(handle), "GetResultsHandle");
  Check(FMPMRenderer->SetResultsHandle(handle, 0), "SetResultsHandle");
  Check(FMPMRenderer->SetResultIndex(FResultIdx, 0), "SetResultIndex");
  Check(FMPMRenderer->SetRenderPlotType(FPlotType, 0), "SetRenderPlotType");
  Check(FMPMRenderer->SetPointSizeInPixels(FPointSize, 0), "SetPointSizeInPixels");
  // Sent once before all clusters, so picking indexes run on from one cluster to the next instead
  // of starting again.
  Check(FMPMRenderer->SetPicking(forPicking, 0), "SetPicking");
  Check(FMPMRenderer->SetArrowScaling(FArrowScale, 0), "SetArrowScaling");
  Check(FMPMRenderer->SetTensorMode(FTensorVisualizationMode, 0), "SetTensorMode");
  // Passes the first float of the table and the number of floats, so 256 colours are sent as 1024.
  // This relies on TSingleColor being exactly four floats in a row.
  Check(FMPMRenderer->SetLegend(FResultIdx, FLegendMin, FLegendRange, FLegendColorMap[0].Red,
                                static_cast<std::uint32_t>(4 * FLegendColorMap.size()), 0),
        "SetLegend");
  for (const TMPMClusterColor& cluster : FVisibleClusters)
    Check(FMPMRenderer->RenderCluster(static_cast<std::uint32_t>(cluster.ClusterID - 1), 0), "RenderCluster");
}

// After this Render draws nothing until SetVisibleClusters is called again.
void TMPMRendererWrapper::SetResults(IMPMResults* results) {
  FResults = results;
  FVisibleClusters.clear();
}

void TMPMRendererWrapper::SetPlotType(int plotType) {
  if (plotType < 0 || plotType > mpmrptTensor) throw EPlotError("Unsupported enum: " + std::to_string(plotType));
  FPlotType = static_cast<std::uint32_t>(plotType);
}

TMPMRenderPlotType TMPMRendererWrapper::PlotType() const {
  if (FPlotType > mpmrptTensor) throw EPlotError("Unsupported enum value: " + std::to_string(FPlotType));
  return static_cast<TMPMRenderPlotType>(FPlotType);
}

void TMPMRendererWrapper::SetTensorVisualizationMode(int mode) {
  if (mode < 1 || mode > 4) throw EPlotError("Unsupported enum: " + std::to_string(mode));
  FTensorVisualizationMode = static_cast<std::uint32_t>(mode);
}

// The cast drops the fraction: factor 1 gives 20 pixels, factor 0.5 gives 11.5 and so 11.
void TMPMRendererWrapper::SetPointSize(double symbolFactor) {
  FPointSize = static_cast<std::uint32_t>(symbolFactor * 17 + 3);
}

// Works on the current size, so repeated calls add up. In the default rounding mode, half of 5
// pixels becomes 2 and half of 7 becomes 4.
void TMPMRendererWrapper::ScalePointSize(double scaleFactor) {
  FPointSize = static_cast<std::uint32_t>(std::nearbyint(scaleFactor * FPointSize));
}

void TMPMRendererWrapper::SetLegendColorMap(const TColorMap& colorMap, double legendMin, double legendMax) {
  FLegendColorMap.clear();
  FLegendColorMap.reserve(colorMap.size());
  for (const TColorMapEntry& c : colorMap)
    FLegendColorMap.push_back({c.Red / 255.0f, c.Green / 255.0f, c.Blue / 255.0f, c.Alpha / 255.0f});
  FLegendMin = static_cast<float>(legendMin);
  // The renderer takes the width of the range, not its maximum; the difference is formed in double
  // before it is narrowed.
  FLegendRange = static_cast<float>(legendMax - legendMin);
}

void TMPMRendererWrapper::SetVisibleClusters(const std::vector<TMPMClusterColor>& clusters) {
  // All colours are checked before anything changes, so a rejected list leaves the previous
  // clusters in place.
  for (const TMPMClusterColor& cluster : clusters)
    if (cluster.Color < 0)
      throw EPlotError("Material-point renderer: cluster " + std::to_string(cluster.ClusterID) +
                       " has a system colour, not a red-green-blue colour");
  FVisibleClusters = clusters;
  for (const TMPMClusterColor& cluster : clusters) {
    // Red is the low byte: $FF8000 gives red 0, green 128/255 and blue 1.
    const float r = (cluster.Color & 0xFF) / 255.0f, g = ((cluster.Color >> 8) & 0xFF) / 255.0f,
                b = ((cluster.Color >> 16) & 0xFF) / 255.0f;
    Check(FMPMRenderer->SetClusterColor(static_cast<std::uint32_t>(cluster.ClusterID - 1), r, g, b, 0),
          "SetClusterColor");
  }
}

TMPMRenderPlotType PlotTypeToMPMPlotType(int plotType) {
  // The range is checked before the cast, so the switch sees only ordinals of the enumeration;
  // types it does not list draw points without a result.
  if (plotType < 0 || plotType >= kPlotTypeCount)
    throw EPlotError("Unsupported contourtype: " + std::to_string(plotType));
  switch (static_cast<TPlotType>(plotType)) {
    case ptNodeArrows:
    case ptGridArrows:
    case ptStressPointArrows: return mpmrptVector;
    case ptContourLines:
    case ptShadings:
    case ptIsoAreas:
    case ptStressPointColoring:
    case ptShrinkShading:
    case ptFilterShading:
    case ptDistributionColor: return mpmrptScalar;
    case ptPrincipalDirectionsNoColour:
    case ptGridPrincipalBoxes:
    case ptCenterPrincipalDirectionsNoColour:
    case ptPrincipalDirections:
    case ptCenterPrincipalDirections: return mpmrptTensor;
    default: return mpmrptNoResult;
  }
}

namespace {

// A row covers First and the two values after it, so the three components of a quantity must stay
// consecutive in TContourType.
struct TComponentRow {
  model::TContourType First, Parent;
};
constexpr TComponentRow kComponents[] = {
    {model::ctEps1, model::ctTotPrincipalStrain},
    {model::ctdEps1, model::ctIncPrincipalStrain},
    {model::ctPEps1, model::ctPhasePrincipalStrain},
    {model::ctSigmaTotal1, model::ctPrincipalTotalStress},
    {model::ctSigmaEffective1, model::ctPrincipalEffectiveStress},
};

}  // namespace

// For example, ctdEps1 + 1 lies in the second row and gives ctIncPrincipalStrain.
model::TContourType MPMComponentParentType(model::TContourType type) {
  for (const TComponentRow& row : kComponents)
    if (type >= row.First && type < row.First + 3) return row.Parent;
  return type;
}

// For example, ctSigmaTotal1 + 2 gives 3. The results 1 to 4 are the modes
// SetTensorVisualizationMode accepts.
int MPMComponentIndex(model::TContourType type) {
  for (const TComponentRow& row : kComponents)
    if (type >= row.First && type < row.First + 3) return type - row.First + 1;
  return 4;
}

}  // namespace vrk::plot::opengl
