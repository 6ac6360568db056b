/*
 * Shows the phases as a tree by filling a QTreeWidget once, in the constructor. AddPhaseChildren
 * starts at start phase -1 and calls itself with the ID of each phase it adds. The phase list is
 * read only during construction, so later changes to it do not show in an open form.
 */
#include "views/gui/phase_tree_form.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "model/phases/phase_data.h"
#include "runtime/gui/form_placement.h"
#include "runtime/translation.h"

namespace vrk::views::gui {

namespace {

QString TrPhase(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// Adds under "parent" (null: the roots) every phase that starts from
// "startPhase", and their children; each phase once.
void AddPhaseChildren(QTreeWidget* tree, QTreeWidgetItem* parent, const model::TPhaseDataList& phases,
                      std::int32_t startPhase, std::vector<bool>& added) {
  // Each call scans the whole list, so siblings keep list order. IDs 0, 1, 2 and 3 with start
  // phases -1, 0, 1 and 0 give 0 at the root, 1 and 3 under it, and 2 under 1.
  for (int i = 0; i < phases.Count(); ++i) {
    const model::TPhaseData& phase = phases[i];
    if (added[static_cast<std::size_t>(i)] || phase.Parameters().StartPhase != startPhase) continue;
    // Marked before the recursion: a phase with ID -1 and start phase -1 would otherwise find
    // itself as its own child without end.
    added[static_cast<std::size_t>(i)] = true;
    // The order of the texts has to match the header labels set in the constructor.
    const QStringList texts = {QString::fromStdString(phase.Description()), QString::number(phase.ID()),
                               QString::number(phase.FirstStep()), QString::number(phase.LastStep())};
    auto* item = parent ? new QTreeWidgetItem(parent, texts) : new QTreeWidgetItem(tree, texts);
    AddPhaseChildren(tree, item, phases, phase.ID(), added);
  }
}

}  // namespace

TPhaseTreeForm::TPhaseTreeForm(QWidget* owner, const model::TPhaseDataList& phases) : QDialog(owner) {
  setObjectName("PhaseTreeForm");
  setWindowTitle(TrPhase("Phase tree"));
  resize(562, 294);
  VirtualStringTree = new QTreeWidget(this);
  VirtualStringTree->setObjectName("VirtualStringTree");
  VirtualStringTree->setHeaderLabels({TrPhase("Phase"), TrPhase("ID"), TrPhase("First step"), TrPhase("Last step")});
  VirtualStringTree->header()->resizeSection(0, 332);
  VirtualStringTree->header()->resizeSection(2, 80);
  VirtualStringTree->header()->resizeSection(3, 80);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(VirtualStringTree);
  VirtualStringTree->setUpdatesEnabled(false);
  std::vector<bool> added(static_cast<std::size_t>(phases.Count()), false);
  AddPhaseChildren(VirtualStringTree, nullptr, phases, -1, added);
  // Expands the items present now, so it has to follow the filling.
  VirtualStringTree->expandAll();
  VirtualStringTree->setUpdatesEnabled(true);
  // Where the user left it last time.
  runtime::gui::RestoreFormPlacement(*this, "TPhaseTreeForm");
}

// Has to use the same key as the constructor's restore. The window still exists here, as the
// QDialog base is destroyed after this body.
TPhaseTreeForm::~TPhaseTreeForm() { runtime::gui::SaveFormPlacement(*this, "TPhaseTreeForm"); }

}  // namespace vrk::views::gui
