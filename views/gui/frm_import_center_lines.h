#pragma once
// "Select centerlines to import": the volumes whose cylinder definitions
// can be imported, each with a check box; "Select all" and "Deselect all"
// check or clear them; OK imports the checked ones. The dialog comes back
// where it was last left.

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <string>

namespace vrk::views::gui {

class TFrmImportCenterLines : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmImportCenterLines(QWidget* parent = nullptr);
  ~TFrmImportCenterLines() override;

  // Appends an item with the text for "object" (borrowed), checked when
  // "selected".
  void Add(const std::string& description, const void* object, bool selected);
  // The checked state of the item holding "object"; false for none.
  bool IsSelected(const void* object) const;
  void btSelAllClick() { SetAllChecked(true); }
  void btDeselAllClick() { SetAllChecked(false); }

  QListWidget* clbStrings;
  QPushButton* btSelAll;
  QPushButton* btDeselAll;
  QPushButton* btnOK;
  QPushButton* btCancel;

 private:
  void SetAllChecked(bool checked);
};

}  // namespace vrk::views::gui
