#include "visualization/result_type_names.h"

#include "model/definitions/contour_type_classes.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "objectmodel/names.h"
#include "runtime/text_utils.h"

namespace vrk::visualization {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && runtime::SameText(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && runtime::SameText(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

std::string GetCleanContourCode(model::TContourType contourType) {
  const std::string& identifier = model::ContourTypeIdentifiers()[contourType];
  if (model::IsRigidBodyContourType(contourType)) return identifier.size() > 4 ? identifier.substr(4) : std::string();
  std::string code = identifier.size() > 2 ? identifier.substr(2) : std::string();
  for (std::string_view dimension : {"2D", "3D"}) {
    if (StartsWithIgnoringCase(code, dimension)) code = code.substr(2) + code.substr(0, 2);
  }
  for (std::string_view prefix : {"LinearStructure", "PlaneStructure"}) {
    if (StartsWithIgnoringCase(code, prefix)) code.erase(0, prefix.size());
  }
  return code;
}

std::string GetCleanStructureCode(model::TStructureType structureType, bool is3D) {
  if (!is3D && structureType == model::fsDrain) return "Drain";
  const std::string& identifier = model::StructureTypeIdentifiers()[structureType];
  std::string code = identifier.size() > 2 ? identifier.substr(2) : std::string();
  if (EndsWithIgnoringCase(code, "2D")) code.erase(code.size() - 2);
  return code;
}

std::string ResultTypeNameWithEnvelope(std::string_view name) {
  if (name.find("RT_") != std::string_view::npos) return std::string(name);
  return "RT_" + std::string(name);
}

std::string ResultTypeNameWithoutEnvelope(std::string_view name) {
  std::string result(name);
  for (std::size_t at; (at = result.find("RT_")) != std::string::npos;) result.erase(at, 3);
  return objectmodel::TrimText(result);
}

bool IsIgnoredContourType(model::TContourType contourType, bool is3D) {
  if (contourType == model::ctStateParameter) return true;
  return is3D ? model::IsContourTypeOnlyFor2D(contourType) : model::IsContourTypeIgnoredIn2D(contourType);
}

}  // namespace vrk::visualization
