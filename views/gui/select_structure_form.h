#pragma once
// The structure chooser of the structure rectangle (TSelectStructureForm,
// "Select structures"): one entry per structure type the rectangle holds,
// in the order of the types, the first one chosen. "Select" (accepted) and
// "View" (done with 1, the structures view is asked for) take the chosen
// type; "Cancel" takes none.

#include <QDialog>

#include <set>

#include "model/definitions/data_model_enums.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vrk::views::gui {

class TSelectStructureForm : public QDialog {
  Q_OBJECT

 public:
  // The result code of "View".
  static constexpr int kViewResult = 6;

  TSelectStructureForm(QWidget* owner, const std::set<model::TStructureType>& types);
  // Stores where the form is, for the next time it opens.
  ~TSelectStructureForm() override;

  // The chosen type; fsNone when the list is empty or nothing is chosen.
  model::TStructureType GetSelectedStructure() const;

  QLabel* Label1 = nullptr;
  QListWidget* lbStructures = nullptr;
  QPushButton* btnView = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
};

}  // namespace vrk::views::gui
