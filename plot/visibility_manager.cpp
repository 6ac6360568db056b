/*
 * Writes the states of a view's entities to XML by name and reads them back, both through FStates.
 * Saving writes groups and leaves in model order; loading looks names up among the leaves only and
 * sets them inside one update bracket.
 */
#include "plot/visibility_manager.h"

#include <charconv>
#include <cstring>
#include <unordered_map>

#include "plot/xml_helpers.h"

namespace vrk::plot {

namespace {

// "state" as a whole decimal number; anything else reads as 0.
int StateNumber(const char* text) {
  int value = 0;
  const char* end = text + std::strlen(text);
  const auto [last, error] = std::from_chars(text, end, value);
  // The number must reach the end of the text: "2" gives 2, while "2x", " 2" and an empty text
  // give 0.
  return error == std::errc() && last == end ? value : 0;
}

}  // namespace

void TVisibilityManager::SaveToXML(pugi::xml_node root) const {
  pugi::xml_node element = root.append_child("VisibilityManager");
  for (int i = 0; i < FStates->EntityCount(); ++i) {
    pugi::xml_node entity = element.append_child("Entity");
    entity.append_attribute("uid") = FStates->EntityName(i).c_str();
    entity.append_attribute("state") = static_cast<int>(FStates->GetTriState(i));
  }
}

void TVisibilityManager::LoadFromXML(pugi::xml_node elemNode) {
  const pugi::xml_node element = FindElementDeep(elemNode, "VisibilityManager");
  if (!element) return;
  std::unordered_map<std::string, int> leaves;
  for (int i = 0; i < FStates->EntityCount(); ++i)
    if (FStates->EntityIsLeaf(i)) leaves.emplace(FStates->EntityName(i), i);
  FStates->BeginUpdate();
  try {
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      const auto leaf = leaves.find(child.attribute("uid").value());
      if (leaf != leaves.end())
        FStates->SetVisibility(leaf->second, StateNumber(child.attribute("state").value()) != 0);
    }
  } catch (...) {
    // The bracket is closed on failure too; leaves set before the exception are not set back here.
    FStates->EndUpdate(false);
    throw;
  }
  FStates->EndUpdate(false);
}

}  // namespace vrk::plot
