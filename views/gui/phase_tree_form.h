#pragma once
// The phase tree (TPhaseTreeForm, "Phase tree"): the project's phases as a
// tree by start phase, with ID, first and last step. Phases whose start
// phase is -1 are the roots; a phase whose start phase is not in the list
// does not appear, and each phase appears once even when start phases
// form a cycle.

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

namespace vrk::model {
class TPhaseDataList;
}

namespace vrk::views::gui {

class TPhaseTreeForm : public QDialog {
  Q_OBJECT

 public:
  TPhaseTreeForm(QWidget* owner, const model::TPhaseDataList& phases);
  // Stores where the form is, for the next time it opens.
  ~TPhaseTreeForm() override;

  QTreeWidget* VirtualStringTree = nullptr;
};

}  // namespace vrk::views::gui
