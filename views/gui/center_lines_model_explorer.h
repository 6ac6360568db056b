#pragma once
// The small tree beside the centre-line wizard's pages: the project's
// automatic centre lines under one text node "Automatic", each with a check
// box showing its visibility. A click on a check box runs the command
// "set <line>.Visible <the opposite>" through the interpreter, so that the
// switch is recorded and undoable like any command; the structural-forces
// views follow the line's visibility. Manual centre lines are not listed.
// The tree is filled anew whenever a centre line joins or leaves the list.
//
// The list and the interpreter are borrowed and must outlive the tree.
// Main thread only.

#include <QTreeWidget>

#include "results/centerlines/center_line.h"

namespace vrk::commands {
class TVrkInterpreter;
}

namespace vrk::views::gui {

class TCenterLinesModelExplorer : public QTreeWidget {
  Q_OBJECT

 public:
  TCenterLinesModelExplorer(QWidget* parent, results::TObservableCenterLines& centerLines,
                            commands::TVrkInterpreter& interpreter);
  ~TCenterLinesModelExplorer() override;

  // Empties and fills the tree; the check boxes show the lines'
  // visibility.
  void Rebuild();
  // The node of a centre line; null for a line that is not listed.
  QTreeWidgetItem* NodeOf(const results::TCenterLine& line) const;
  // What a click on the node's check box does: the "set" command's text,
  // run by the interpreter; answers whether it ran.
  bool ToggleVisibility(QTreeWidgetItem& node);

 private:
  void ListChanged(results::TCenterLine*) { Rebuild(); }
  void ItemChanged(QTreeWidgetItem* item, int column);

  results::TObservableCenterLines& FCenterLines;
  commands::TVrkInterpreter& FInterpreter;
  bool FRebuilding = false;
};

}  // namespace vrk::views::gui
