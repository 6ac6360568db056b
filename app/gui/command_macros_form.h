#pragma once
// "Macros library": the form in which macros are added, removed, reordered
// and edited. Every edit goes straight into the list (and through the
// manager's observer into the library file); the form keeps no copy.

#include <QDialog>

#include "app/command_macros.h"

class QAction;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace vrk::commands::gui {
class TCommandLineEditor_Virtual;
}

namespace vrk::app::gui {

class TfrmCommandMacrosManager : public QDialog {
  Q_OBJECT

 public:
  // Raises "<class> expects a non-nil macro list!" without a list.
  TfrmCommandMacrosManager(QWidget* owner, TVrkCommandMacroList* macroList);

  void FillMacroList();
  void RefreshListCaptions();
  void UpdateSelection();
  void MoveSelectedMacro(int delta);

  void actAddExecute();
  void actDeleteExecute();
  void actSelectAllExecute();
  void edDescriptionExit();
  void HandleMacroChange();

  TVrkCommandMacro* SelectedMacro() const { return FSelectedMacro; }
  QTreeWidget* lvMacros() const { return FList; }
  QLineEdit* edDescription() const { return FDescription; }
  commands::gui::TCommandLineEditor_Virtual* CommandsEditor() const { return FCommandsEditor; }
  QAction* actAdd() const { return FAdd; }
  QAction* actDelete() const { return FDelete; }
  QAction* actMoveUp() const { return FMoveUp; }
  QAction* actMoveDown() const { return FMoveDown; }

 private:
  void SelectRow(int row);

  TVrkCommandMacroList* FMacroList;
  TVrkCommandMacro* FSelectedMacro = nullptr;
  QTreeWidget* FList;
  QLineEdit* FDescription;
  commands::gui::TCommandLineEditor_Virtual* FCommandsEditor;
  QPushButton* FOK;
  QAction* FAdd;
  QAction* FDelete;
  QAction* FMoveUp;
  QAction* FMoveDown;
  QAction* FSelectAll;
};

}  // namespace vrk::app::gui
