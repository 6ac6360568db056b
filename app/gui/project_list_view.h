#pragma once
// TFrmProjectListView: the phase list of the open dialog. A tree grid of
// the selected project's phases; with ShowSteps a phase expands, on first
// expansion, to its steps whose result files exist. The focused row
// decides the preview and the output step the dialog answers.

#include <QMenu>
#include <QStandardItemModel>
#include <QTreeView>
#include <QWidget>
#include <functional>

#include "files/project/project_loader.h"
#include "model/phases/phase_data.h"

namespace vrk::app {

class TFrmProjectPreview;

class TFrmProjectListView : public QWidget {
  Q_OBJECT
 public:
  enum TNodeKind { nkPhase = 0, nkStep = 1, nkPlaceholder = 2 };
  enum TColumn {
    colExpand,
    colIcon,
    colPhase,
    colPhaseNo,
    colStartsFrom,
    colCalcType,
    colLoadInput,
    colSteps,
    colFirstStep,
    colLastStep,
    kColumnCount
  };

  TFrmProjectListView(QWidget* parent, bool showSteps);

  // Reads the phases through "projectLoader" (not owned; it must stay alive
  // while the list shows them) and focuses the default row. Null clears.
  void LoadList(files::TProjectLoaderAbs* projectLoader);
  void Clear();

  bool ShowSteps() const { return FShowSteps; }
  void SetShowSteps(bool value) { FShowSteps = value; }
  bool PreviewIsVisible() const { return FPreviewIsVisible; }
  void SetPreviewIsVisible(bool value) { FPreviewIsVisible = value; }
  // The pane the focused row's picture goes to (not owned; may be null).
  void SetPreviewViewer(TFrmProjectPreview* preview) { FPreviewViewer = preview; }
  // Run by a double-click right of the expand column: the dialog's OK.
  void SetOnDoubleClickOk(std::function<void()> handler) { FOnDoubleClickOk = std::move(handler); }

  // The output step of the focused row: a step row's number; for a phase
  // row its last step with data, else "L" and its number when its load
  // file exists; else (and without a focused row) empty.
  std::string Step() const;

  QTreeView* VirtualStringTree;
  QStandardItemModel* Model;
  QMenu* PopupMenu;
  QAction* MenuItemCollapseAllPhases;
  const model::TPhaseDataList& PhaseList() const { return FPhaseList; }
  // The phase row of a phase index, for tests and the dialog.
  QModelIndex PhaseRow(int phaseIndex) const { return Model->index(phaseIndex, colExpand); }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddPhaseRow(int phaseIndex);
  QList<QStandardItem*> MakeRow(TNodeKind kind, int phaseIndex, int step);
  void Expanding(const QModelIndex& index);
  void FocusChanged(const QModelIndex& current);
  void ApplyColumnLayout();
  const model::TPhaseData* PhaseOf(const QModelIndex& index) const;
  TNodeKind KindOf(const QModelIndex& index) const;

  bool FDoubleClickIsOk = false;
  bool FShowSteps;
  bool FPreviewIsVisible = true;
  files::TProjectLoaderAbs* FProjectLoader = nullptr;
  model::TPhaseDataList FPhaseList;
  TFrmProjectPreview* FPreviewViewer = nullptr;
  std::function<void()> FOnDoubleClickOk;
};

}  // namespace vrk::app
