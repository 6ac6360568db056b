/*
 * Keeps, for each scale group, a scaling type, a log base and up to four stored factors in
 * parallel arrays, and uses them to turn result values into drawing lengths. SetAutoScaleFactor
 * derives the automatic factors from the mesh diagonal, so the diagonal has to be set first;
 * changing it later discards the factors and choices made so far. ScaleValue, ScaleVector and
 * InvertScaleValue look up the group's current type and factor on each call. Methods that alter
 * this state end by notifying the listeners, and XML loading does so after all values have been
 * applied.
 */
#include "plot/scale_factor_manager.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_text_data.h"
#include "model/definitions/mpm_mode.h"
#include "plot/legend_data.h"
#include "plot/xml_helpers.h"
#include "plot/xml_lookup.h"
#include "reports/report_information.h"
#include "runtime/number_format.h"

namespace vrk::plot {

namespace {

// The check for the public methods that take a group, before it is used as an array index. A
// negative value would wrap to a huge unsigned number, so one comparison covers both ends.
std::size_t Index(model::TScaleGroup group) {
  const auto i = static_cast<std::size_t>(group);
  if (i >= static_cast<std::size_t>(model::kScaleGroupCount))
    throw runtime::EIndexOutOfBounds("scale group " + std::to_string(i) + " is outside 0.." +
                                     std::to_string(model::kScaleGroupCount - 1));
  return i;
}

double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// Change of base: LogBase(10, 100) is 2. The power must be positive and not 1, because log(1) = 0
// would be the divisor.
double LogBase(double power, double x) { return std::log(x) / std::log(power); }

// Does not check its index; the callers loop over 0 to kGroupCount - 1. Saving and loading both
// use these texts as element names, so changing one cuts the link to stored views.
const char* GroupIdentifier(int group) { return model::detail::kScaleGroupTexts[group].Identifier; }

}  // namespace

double RoundScaleFactor(double x) {
  if (std::fabs(x) < 1e-30) return 1.0;
  const double g = std::log10(std::fabs(x));
  // floor rather than truncation keeps b within 0 to 1 for factors below 1 as well: 0.03 gives e =
  // -2 and b = 0.477, hence 0.02.
  const int e = static_cast<int>(std::floor(g));
  const double b = g - e;
  double best = 1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const double candidate : {1.0, 2.0, 5.0}) {
    const double distance = std::fabs(std::log10(candidate) - b);
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best * SinglePower10(e);
}

TScaleFactorManager::TScaleFactorManager(double meshDiagonal) {
  Reset();
  // Makes the diagonal differ from the one Reset stored, so that the
  // diagonal-based groups are always filled.
  FMeshDiagonal = -1;
  SetMeshDiagonal(meshDiagonal);
}

void TScaleFactorManager::Reset() {
  FMeshDiagonal = 1.0;
  for (int i = 0; i < kGroupCount; ++i) {
    FScalingType[i] = stAutoScaling;
    FAutoScaleFactor[i] = FManualScaleFactor[i] = FLogAutoScaleFactor[i] = FLogManualScaleFactor[i] = 1.0;
    FManualScaleFactorAssigned[i] = FLogManualScaleFactorAssigned[i] = false;
    FScalePower[i] = 10.0;
  }
  // Has to follow the loop, which sets every group to automatic. The mode is read only here, so a
  // later switch takes effect at the next Reset.
  if (model::IsMPMMode()) FScalingType[model::sgDeformation] = stTrueScaling;
  Changed();
}

// The diagonal is copied directly because SetMeshDiagonal would reset the groups. Listeners are
// not copied: those of this object stay registered and are told of the new values.
void TScaleFactorManager::Assign(const TScaleFactorManager& source) {
  FMeshDiagonal = source.FMeshDiagonal;
  FScalingType = source.FScalingType;
  FAutoScaleFactor = source.FAutoScaleFactor;
  FManualScaleFactor = source.FManualScaleFactor;
  FManualScaleFactorAssigned = source.FManualScaleFactorAssigned;
  FLogAutoScaleFactor = source.FLogAutoScaleFactor;
  FLogManualScaleFactor = source.FLogManualScaleFactor;
  FLogManualScaleFactorAssigned = source.FLogManualScaleFactorAssigned;
  FScalePower = source.FScalePower;
  Changed();
}

void TScaleFactorManager::SetMeshDiagonal(double meshDiagonal) {
  if (meshDiagonal == FMeshDiagonal) return;
  // Reset sets the diagonal to 1, so the new one can only be stored afterwards. Listeners are
  // notified several times during this method, first while the diagonal is still 1.
  Reset();
  FMeshDiagonal = meshDiagonal < 0.001 ? 1.0 : meshDiagonal;
  SetAutoScaleFactor(model::sgConnectivityPlot, 0);
  SetAutoScaleFactor(model::sgLocalAxes, 0);
}

// With a diagonal of 100 and a largest value of 0.015, the linear factor is 3 / 0.015 = 200, which
// draws that value 3 long. The logarithmic one uses log10(1.015) = 0.00647 instead: 3 / 0.00647 is
// about 464, rounded to 500.
void TScaleFactorManager::SetAutoScaleFactor(model::TScaleGroup group, double value) {
  // Called only for its range check, so that a bad group raises before anything is computed.
  Index(group);
  double automatic, logarithmic;
  if (group == model::sgConnectivityPlot) {
    // This group's factor is a length taken from the diagonal alone; the value passed in plays no
    // part.
    automatic = logarithmic = 0.004 * FMeshDiagonal;
  } else {
    automatic = std::fabs(value) > 1e-50 ? RoundScaleFactor(0.03 * FMeshDiagonal / value) : 1.0;
    // Adding 1 makes the logarithm 0 for a value of 0 and never negative.
    const double y = std::log10(std::fabs(value) + 1);
    logarithmic = std::fabs(y) > 1e-50 ? RoundScaleFactor(0.03 * FMeshDiagonal / y) : 1.0;
    // Tiny values would otherwise give enormous factors: 1e-12 with a diagonal of 100 leads to
    // 2e12, which is cut to 1e9.
    automatic = std::min(automatic, kMaxAutoScaleFactor);
    logarithmic = std::min(logarithmic, kMaxAutoScaleFactor);
  }
  SetScaleFactorOfType(group, stAutoScaling, automatic);
  SetScaleFactorOfType(group, stLogAutoScaling, logarithmic);
  Changed();
}

// Stores a factor without making its type the current one; SetScalingType does that. The assigned
// flags tell a factor that was set from the initial 1. True scaling has nothing to store, but
// listeners are still notified.
void TScaleFactorManager::SetScaleFactorOfType(model::TScaleGroup group, TScalingType type, double factor) {
  const std::size_t i = Index(group);
  switch (type) {
    case stAutoScaling: FAutoScaleFactor[i] = factor; break;
    case stManualScaling:
      FManualScaleFactor[i] = factor;
      FManualScaleFactorAssigned[i] = true;
      break;
    case stLogAutoScaling: FLogAutoScaleFactor[i] = factor; break;
    case stLogManualScaling:
      FLogManualScaleFactor[i] = factor;
      FLogManualScaleFactorAssigned[i] = true;
      break;
    default: break;
  }
  Changed();
}

double TScaleFactorManager::GetScaleFactorOfType(model::TScaleGroup group, TScalingType type) const {
  const std::size_t i = Index(group);
  switch (type) {
    case stAutoScaling: return FAutoScaleFactor[i];
    // Until a manual factor is set, manual scaling follows the automatic one, so switching to it
    // does not make the drawing jump.
    case stManualScaling: return FManualScaleFactorAssigned[i] ? FManualScaleFactor[i] : FAutoScaleFactor[i];
    case stTrueScaling: return 1.0;
    case stLogAutoScaling: return FLogAutoScaleFactor[i];
    case stLogManualScaling:
      return FLogManualScaleFactorAssigned[i] ? FLogManualScaleFactor[i] : FLogAutoScaleFactor[i];
    default: return 1.0;
  }
}

double TScaleFactorManager::GetScaleFactor(model::TScaleGroup group) const {
  return GetScaleFactorOfType(group, GetScalingType(group));
}

TScalingType TScaleFactorManager::GetScalingType(model::TScaleGroup group) const { return FScalingType[Index(group)]; }

void TScaleFactorManager::SetScalingType(model::TScaleGroup group, TScalingType type) {
  FScalingType[Index(group)] = type;
  Changed();
}

double TScaleFactorManager::GetScalePower(model::TScaleGroup group) const { return FScalePower[Index(group)]; }

// LogBase divides by the logarithm of this power, so callers must pass a positive value other than
// 1.
void TScaleFactorManager::SetScalePower(model::TScaleGroup group, double power) {
  FScalePower[Index(group)] = power;
  Changed();
}

bool TScaleFactorManager::ManualScaleFactorAssigned(model::TScaleGroup group) const {
  return FManualScaleFactorAssigned[Index(group)];
}

bool TScaleFactorManager::LogManualScaleFactorAssigned(model::TScaleGroup group) const {
  return FLogManualScaleFactorAssigned[Index(group)];
}

double TScaleFactorManager::GetMaximumManualScaleFactor(model::TScaleGroup group) const {
  double a = FAutoScaleFactor[Index(group)];
  // With a diagonal of 50 the fallback is 0.2, which gives a maximum of 20.
  if (a == 0 && group == model::sgConnectivityPlot) a = 0.004 * FMeshDiagonal;
  return std::max(100 * a, 1.0);
}

double TScaleFactorManager::ScaleValue(model::TScaleGroup group, double value) const {
  const double f = GetScaleFactor(group);
  switch (GetScalingType(group)) {
    case stAutoScaling:
    case stManualScaling: return f * value;
    case stLogAutoScaling:
    // The logarithm works on the magnitude and the sign is put back afterwards. With factor 2 and
    // power 10, -99 becomes -1 * 2 * log10(100) = -4.
    case stLogManualScaling: return Sign(value) * f * LogBase(GetScalePower(group), std::fabs(value) + 1);
    default: return value;
  }
}

geometry::TVrkPointRec TScaleFactorManager::ScaleVector(model::TScaleGroup group,
                                                        const geometry::TVrkPointRec& v) const {
  const double f = GetScaleFactor(group);
  switch (GetScalingType(group)) {
    case stAutoScaling:
    case stManualScaling: return {f * v.X, f * v.Y, f * v.Z};
    case stLogAutoScaling:
    case stLogManualScaling: {
      // The logarithm is applied to the length, not to each component, so the direction is kept:
      // with factor 2 and power 10, a vector of length 99 becomes one of length 4.
      const double length = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
      const double scaled = f * LogBase(GetScalePower(group), length + 1);
      // Avoids dividing by a length at or near zero; the result is practically zero as well.
      if (length <= 1e-10) return {v.X * scaled, v.Y * scaled, v.Z * scaled};
      return {v.X / length * scaled, v.Y / length * scaled, v.Z / length * scaled};
    }
    default: return v;
  }
}

double TScaleFactorManager::InvertScaleValue(model::TScaleGroup group, double value) const {
  const double f = GetScaleFactor(group);
  switch (GetScalingType(group)) {
    case stAutoScaling:
    case stManualScaling: return f == 0 ? 0 : value / f;
    case stLogAutoScaling:
    case stLogManualScaling:
      if (f == 0) return 0;
      // Undoes the logarithm and the added 1: with factor 2 and power 10, 4 gives 10^2 - 1 = 99,
      // the value that ScaleValue turns into 4.
      return Sign(value) * (std::pow(GetScalePower(group), value / f) - 1);
    default: return value;
  }
}

bool TScaleFactorManager::IsTrueScalingPossible(const reports::TReportInformation& displayType) {
  if (displayType.OutputType() != reports::otImage) return false;
  if (displayType.GetMainContourType() == model::ctCUx) return false;
  const auto& units = model::ContourTypeUnitTypes();
  auto lengthOrNone = [&](model::TContourType type) {
    const model::TUnitType unit = units[static_cast<std::size_t>(type)];
    return unit == model::utUndefined || unit == model::utNone || unit == model::utDistance ||
           unit == model::utDeformation;
  };
  // When there is a vector, its contour types alone decide; the scalar types are not looked at.
  if (displayType.HasVector()) {
    for (const model::TContourType type : displayType.VectorContour())
      if (!lengthOrNone(type)) return false;
    return true;
  }
  const model::TContourTypeArray types = displayType.GetContourTypes();
  const int count = displayType.ScalarCount();
  for (int i = 0; i < count && i < static_cast<int>(types.size()); ++i)
    if (!lengthOrNone(types[static_cast<std::size_t>(i)])) return false;
  return true;
}

// The automatic factors and the mesh diagonal are not written, so they must be set again after
// loading. "Type" is the enumerator's number, which makes the order of TScalingType part of the
// stored format.
void TScaleFactorManager::SaveToXML(pugi::xml_node root) const {
  pugi::xml_node scaling = root.append_child("Scaling");
  for (int i = 0; i < kGroupCount; ++i) {
    pugi::xml_node group = scaling.append_child(GroupIdentifier(i));
    AddTextElement(group, "Type", std::to_string(static_cast<int>(FScalingType[i])));
    AddTextElement(group, "ManualScaleFactor", FloatToXmlText(FManualScaleFactor[i]));
    AddTextElement(group, "LogManualScaleFactor", FloatToXmlText(FLogManualScaleFactor[i]));
    AddTextElement(group, "ScalePower", FloatToXmlText(FScalePower[i]));
  }
}

void TScaleFactorManager::LoadFromXML(pugi::xml_node root) {
  const pugi::xml_node scaling = FindElementNoCase(root, "Scaling");
  if (!scaling) return;
  // Everything is read into copies first, so that an unreadable value
  // leaves the manager as it was.
  auto types = FScalingType;
  auto manual = FManualScaleFactor;
  auto manualAssigned = FManualScaleFactorAssigned;
  auto logManual = FLogManualScaleFactor;
  auto logManualAssigned = FLogManualScaleFactorAssigned;
  auto powers = FScalePower;
  // A group without an element of its own becomes automatic, but keeps its present factors and
  // power.
  types.fill(stAutoScaling);
  for (int i = 0; i < kGroupCount; ++i) {
    const pugi::xml_node group = FindElementNoCase(scaling, GroupIdentifier(i));
    if (!group) continue;
    double own = 0;
    // Unlike the child elements below, unreadable text here counts as 0 instead of raising an
    // error. The point is the decimal separator whatever the user's settings are.
    if (!runtime::TryStrToFloat(group.text().get(), own, runtime::DotFormatSettings())) own = 0;
    manual[i] = own;
    manualAssigned[i] = true;
    // The mere presence of the attribute selects manual scaling, whatever its value. This and the
    // element's own number are only starting values, which the child elements override.
    types[i] = group.attribute("Manual") ? stManualScaling : stTrueScaling;
    if (const auto type = ReadIntegerElement(group, "Type"); type && *type >= 0 && *type < kScalingTypeCount)
      types[i] = static_cast<TScalingType>(*type);
    if (const auto factor = ReadFloatElement(group, "ManualScaleFactor")) manual[i] = *factor;
    if (const auto factor = ReadFloatElement(group, "LogManualScaleFactor")) {
      logManual[i] = *factor;
      logManualAssigned[i] = true;
    }
    if (const auto power = ReadFloatElement(group, "ScalePower"))
      powers[i] = (*power > 0 && *power != 1) ? *power : 10.0;
  }
  FScalingType = types;
  FManualScaleFactor = manual;
  FManualScaleFactorAssigned = manualAssigned;
  FLogManualScaleFactor = logManual;
  FLogManualScaleFactorAssigned = logManualAssigned;
  FScalePower = powers;
  Changed();
}

}  // namespace vrk::plot
