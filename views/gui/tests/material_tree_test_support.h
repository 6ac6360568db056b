#pragma once
// Helpers of the material property tree tests: a row looked up by the name
// of its property, and a text typed over a line edit's content.

#include <QLineEdit>
#include <QString>
#include <QTest>

#include <string>

#include "materials/pages/material_tree_definition.h"
#include "views/gui/materials/material_tree.h"

namespace vrk::views::gui::materials::test_support {

// The node of the row that shows the property "name"; nil without one.
inline TVrkTreeNode* PropertyRow(const TMaterialTree& tree, const std::string& name) {
  for (TVrkTreeNode* node : tree.AllNodes())
    if (const auto* row =
            dynamic_cast<const vrk::materials::TTreeDefinitionIntrinsicProperty*>(TMaterialTree::DefinitionOf(*node));
        row != nullptr && row->IntrinsicPropertyName() == name)
      return node;
  return nullptr;
}

// Selects the whole content and types "text" in its place.
inline void TypeOver(QLineEdit& edit, const QString& text) {
  edit.selectAll();
  QTest::keyClicks(&edit, text);
}

}  // namespace vrk::views::gui::materials::test_support
