#include "files/project/project_extensions.h"

#include <array>

namespace vrk::files {

namespace {

struct TExtensionPair {
  std::string_view File;
  std::string_view Directory;
};

// [kind][column][flag]
using TExtensionTable =
    std::array<std::array<std::array<TExtensionPair, 2>, kProjectExtensionColumns>, model::kProjectTypeCount>;

constexpr TExtensionTable MakeTable() {
  TExtensionTable table{};
  table[model::ptUndefined][0][0] = {"Undefined", "Undefined"};
  table[model::pt2DKindE][0][0] = {".v2dx", ".v2dxdat"};
  table[model::pt3DKindD][0][0] = {".v3d", ".v3ddat"};
  table[model::pt3DKindD][1][0] = {".v3di", ".v3ddat"};
  table[model::pt3DKindD][0][1] = {".vm3d", ".vm3ddat"};
  return table;
}

constexpr TExtensionTable kTable = MakeTable();

const TExtensionPair* Entry(model::TProjectType projectType, int column, bool isMPM) {
  const int type = static_cast<int>(projectType);
  if (type < 0 || type >= model::kProjectTypeCount || column < 0 || column >= kProjectExtensionColumns) return nullptr;
  return &kTable[static_cast<std::size_t>(type)][static_cast<std::size_t>(column)][isMPM ? 1 : 0];
}

}  // namespace

std::string_view ProjectTypeFileExtension(model::TProjectType projectType, int column, bool isMPM) {
  const TExtensionPair* entry = Entry(projectType, column, isMPM);
  return entry != nullptr ? entry->File : std::string_view();
}

std::string_view ProjectTypeDirectoryExtension(model::TProjectType projectType, int column, bool isMPM) {
  const TExtensionPair* entry = Entry(projectType, column, isMPM);
  return entry != nullptr ? entry->Directory : std::string_view();
}

}  // namespace vrk::files
