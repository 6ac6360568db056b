#pragma once
// Scale factors of one result view: how deformations, arrows and force
// diagrams are exaggerated so that they are visible at the size of the
// model.
//
// For each of the 44 scale groups (model::TScaleGroup) the manager holds the
// scaling type and the factors: an automatic one (the largest value shown
// drawn at about 3 % of the mesh diagonal), one the user typed, true scale,
// and logarithmic variants. It converts values and vectors to drawing
// lengths and back, raises OnScaleFactorChanged on every change, and is
// stored with a view as the XML element "Scaling".
//
// A view's display manager owns one. Not thread-safe: one thread uses it.

#include <array>
#include <cstdint>

#include <pugixml.hpp>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"
#include "runtime/method.h"
#include "runtime/multicast_event.h"

namespace vrk::reports {
class TReportInformation;
}

namespace vrk::plot {

enum TScalingType : std::uint8_t {
  stAutoScaling,
  stManualScaling,
  stTrueScaling,
  stLogAutoScaling,
  stLogManualScaling
};
inline constexpr int kScalingTypeCount = 5;

using TScaleFactorChanged = runtime::TMethod<>;

// Rounds a factor to the nearest of 1, 2 or 5 times a power of ten (nearest
// on the logarithmic scale, the smaller on a tie); the power of ten is
// computed in single precision. Magnitudes below 1e-30 give 1.
double RoundScaleFactor(double x);

class TScaleFactorManager {
 public:
  static constexpr int kGroupCount = model::kScaleGroupCount;
  static constexpr double kMaxAutoScaleFactor = 1e9;

  // Resets every group, then sets the mesh diagonal (below 0.001 taken as 1).
  explicit TScaleFactorManager(double meshDiagonal);
  virtual ~TScaleFactorManager() = default;
  TScaleFactorManager(const TScaleFactorManager&) = delete;
  TScaleFactorManager& operator=(const TScaleFactorManager&) = delete;

  // Diagonal 1; every group automatic with factors 1 and power 10 (the
  // deformation group true scale in material-point mode). Raises the event.
  void Reset();
  // Copies the diagonal and every group's settings; raises the event once.
  virtual void Assign(const TScaleFactorManager& source);
  // A different diagonal resets all choices and fills the diagonal-based
  // groups (interface distance, local axes); the same one does nothing.
  void SetMeshDiagonal(double meshDiagonal);
  double MeshDiagonal() const { return FMeshDiagonal; }

  // "value" is the largest magnitude shown; 0 gives factor 1.
  void SetAutoScaleFactor(model::TScaleGroup group, double value);
  void SetScaleFactorOfType(model::TScaleGroup group, TScalingType type, double factor);
  double GetScaleFactorOfType(model::TScaleGroup group, TScalingType type) const;
  double GetScaleFactor(model::TScaleGroup group) const;
  TScalingType GetScalingType(model::TScaleGroup group) const;
  void SetScalingType(model::TScaleGroup group, TScalingType type);
  double GetScalePower(model::TScaleGroup group) const;
  void SetScalePower(model::TScaleGroup group, double power);
  bool ManualScaleFactorAssigned(model::TScaleGroup group) const;
  bool LogManualScaleFactorAssigned(model::TScaleGroup group) const;
  // The largest typed factor the dialog allows: 100 times the automatic one,
  // at least 1.
  double GetMaximumManualScaleFactor(model::TScaleGroup group) const;

  double ScaleValue(model::TScaleGroup group, double value) const;
  geometry::TVrkPointRec ScaleVector(model::TScaleGroup group, const geometry::TVrkPointRec& vector) const;
  // The inverse of ScaleValue for values >= 0; 0 when the factor is 0.
  double InvertScaleValue(model::TScaleGroup group, double value) const;

  // Whether true scale makes sense for the report: an image report (not of
  // ctCUx) whose quantities are all lengths or without unit.
  static bool IsTrueScalingPossible(const reports::TReportInformation& displayType);

  // Adds "Scaling" under root, one element per group named by its
  // identifier.
  void SaveToXML(pugi::xml_node root) const;
  // Reads the first "Scaling" below root; without one nothing changes and
  // no event is raised. Every value is read before any is applied: an
  // unreadable one raises runtime::EConvertError and leaves the manager as
  // it was. A "Type" outside 0..4 is ignored; a "ScalePower" <= 0 or equal
  // to 1 gives the default power 10. Raises the event once.
  void LoadFromXML(pugi::xml_node root);

  runtime::TMulticastEvent<TScaleFactorChanged>& OnScaleFactorChanged() { return FOnScaleFactorChanged; }

 private:
  void Changed() { FOnScaleFactorChanged.Notify()(); }

  double FMeshDiagonal = 0;
  std::array<TScalingType, kGroupCount> FScalingType{};
  std::array<double, kGroupCount> FAutoScaleFactor{};
  std::array<double, kGroupCount> FManualScaleFactor{};
  std::array<bool, kGroupCount> FManualScaleFactorAssigned{};
  std::array<double, kGroupCount> FLogAutoScaleFactor{};
  std::array<double, kGroupCount> FLogManualScaleFactor{};
  std::array<bool, kGroupCount> FLogManualScaleFactorAssigned{};
  std::array<double, kGroupCount> FScalePower{};
  runtime::TMulticastEvent<TScaleFactorChanged> FOnScaleFactorChanged;
};

}  // namespace vrk::plot
