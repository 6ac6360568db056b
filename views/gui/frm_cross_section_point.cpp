/*
 * Collects points for a poly-line, typed or read from a file, and passes them on through callbacks
 * without keeping any itself. Typed and imported points both leave through OnAddPoint, and the
 * flag beside the point tells the two apart. The callbacks are public members assigned after
 * construction, so each is tested at the moment of use. UpdateCoord writes to the same boxes that
 * AddTypedPoint reads.
 */
#include "views/gui/frm_cross_section_point.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>
#include <new>

#include "results/centerlines/center_line_importer.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"

namespace vrk::views::gui {

namespace {

QString TrPoint(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// The box clamps to its range and rounds to three decimals, so a coordinate of 1.23456 set here
// reads back as 1.235.
QDoubleSpinBox* CoordinateBox(QWidget* parent, const char* name) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(name);
  box->setRange(-1e12, 1e12);
  box->setDecimals(3);
  return box;
}

}  // namespace

// The widget pointers have no initial values, so each must be assigned before the calls to
// UpdateImportMenu and UpdateCoord below use it. Qt's parent and child ownership deletes the
// widgets.
TFrmCrossSectionPoint::TFrmCrossSectionPoint(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName("FrmCrossSectionPoint");
  setWindowTitle(TrPoint("Center line points"));
  gbPoint = new QGroupBox(this);
  gbPoint->setObjectName("gbPoint");
  auto* grid = new QGridLayout(gbPoint);
  auto* x = new QLabel(TrPoint("X"), gbPoint);
  x->setObjectName("lblX");
  auto* y = new QLabel(TrPoint("Y"), gbPoint);
  y->setObjectName("lblY");
  sePointX = CoordinateBox(gbPoint, "sePointX");
  sePointY = CoordinateBox(gbPoint, "sePointY");
  lblUnit1 = new QLabel(gbPoint);
  lblUnit1->setObjectName("lblUnit1");
  lblUnit2 = new QLabel(gbPoint);
  lblUnit2->setObjectName("lblUnit2");
  grid->addWidget(x, 0, 0);
  grid->addWidget(sePointX, 0, 1);
  grid->addWidget(lblUnit1, 0, 2);
  grid->addWidget(y, 1, 0);
  grid->addWidget(sePointY, 1, 1);
  grid->addWidget(lblUnit2, 1, 2);
  btnAdd = new QPushButton(TrPoint("&Add"), this);
  btnAdd->setObjectName("btnAdd");
  btnOK = new QPushButton(TrPoint("&OK"), this);
  btnOK->setObjectName("btnOK");
  btnCancel = new QPushButton(TrPoint("&Cancel"), this);
  btnCancel->setObjectName("btnCancel");
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a coordinate
  // box would then press one of them.
  for (QPushButton* button : {btnAdd, btnOK, btnCancel}) button->setAutoDefault(false);
  btnAddMenu = new QToolButton(this);
  btnAddMenu->setObjectName("btnAddMenu");
  btnAddMenu->setArrowType(Qt::DownArrow);
  btnAddMenu->setPopupMode(QToolButton::InstantPopup);
  pmAdd = new QMenu(btnAddMenu);
  pmAdd->setObjectName("pmAdd");
  mnuImportTunnelDefinitions = pmAdd->addAction(TrPoint("From tunnel designer"));
  mnuImportTunnelDefinitions->setObjectName("mnuImportTunnelDefinitions");
  // This has to stay the second action of the menu: UpdateImportMenu finds it by index 1.
  pmAdd->addSeparator()->setObjectName("mnuSeparator");
  mnuImport = pmAdd->addAction(TrPoint("Import..."));
  mnuImport->setObjectName("mnuImport");
  btnAddMenu->setMenu(pmAdd);
  // Checked anew at each opening, as the file may have appeared or gone since the last time.
  connect(pmAdd, &QMenu::aboutToShow, this, &TFrmCrossSectionPoint::UpdateImportMenu);
  connect(mnuImportTunnelDefinitions, &QAction::triggered, this, [this] {
    if (TunnelDefinitionsFile) ImportDefinitionFile(TunnelDefinitionsFile());
  });
  connect(mnuImport, &QAction::triggered, this, [this] {
    const QString file = QFileDialog::getOpenFileName(
        this, TrPoint("Import..."), {}, TrPoint("Centerline definition files") + " (*.otnl *.tnl *.json)");
    // Cancelling the file dialog gives an empty name, which is no error and is passed over in
    // silence.
    if (!file.isEmpty()) ImportDefinitionFile(file.toStdString());
  });
  // No callback can be set yet, so the tunnel designer entry starts hidden.
  UpdateImportMenu();
  connect(btnAdd, &QPushButton::clicked, this, [this] { AddTypedPoint(); });
  // Neither this button nor "Cancel" hides the dialog here; that is left to whoever handles the
  // callback.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (OnFinish) OnFinish();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    if (OnAbort) OnAbort();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnAdd);
  buttons->addWidget(btnAddMenu);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gbPoint);
  layout->addLayout(buttons);
  UpdateCoord(0, {});
}

// The index counts from zero and the title from one: index 4 shows as "Point #5".
void TFrmCrossSectionPoint::UpdateCoord(int index, const geometry::TVrkPointRec& point) {
  gbPoint->setTitle(QString::fromStdString(
      runtime::Format("%s #%d", {runtime::TranslateUiText("Point"), static_cast<std::int64_t>(index + 1)})));
  sePointX->setValue(point.X);
  sePointY->setValue(point.Y);
}

void TFrmCrossSectionPoint::SetUnit(const QString& unit) {
  lblUnit1->setText(unit);
  lblUnit2->setText(unit);
}

void TFrmCrossSectionPoint::AddTypedPoint() {
  // A pending edit is taken first.
  btnAdd->setFocus();
  // interpretText turns text still being edited into the box's value; without it value() could
  // return the number from before the edit.
  sePointX->interpretText();
  sePointY->interpretText();
  // Both values are copied before the callback runs, since a handler may call UpdateCoord and
  // overwrite the boxes.
  const geometry::TVrkPointRec point{sePointX->value(), sePointY->value(), 0};
  if (OnAddPoint) OnAddPoint(point, true);
  // Focus returns to X with its text selected, so the next point can be typed straight away.
  sePointX->setFocus();
  sePointX->selectAll();
}

void TFrmCrossSectionPoint::UpdateImportMenu() {
  std::error_code error;
  const std::string file = TunnelDefinitionsFile ? TunnelDefinitionsFile() : std::string();
  // The overload with an error code does not throw; a path that cannot be examined counts as no
  // file and hides the entry.
  const bool offered = !file.empty() && std::filesystem::is_regular_file(file, error);
  mnuImportTunnelDefinitions->setVisible(offered);
  // The separator goes with the entry, or the menu would begin with a line above "Import...".
  pmAdd->actions().at(1)->setVisible(offered);
}

bool TFrmCrossSectionPoint::ImportDefinitionFile(const std::string& fileName) {
  // The reason is appended directly to the sentence, so the texts made below bring their own line
  // break. It returns false so that callers can report and leave in one statement.
  const auto fail = [](const std::string& reason) {
    runtime::ShowErrorMessage(runtime::TranslateUiText("An error occurred while importing the centerline.") + reason,
                              runtime::TranslateUiText("Import centerline"));
    return false;
  };
  results::TCenterlineImporter importer;
  // The whole file is read before the first point is handed over, so a file that fails to import
  // adds nothing.
  if (!importer.Import(fileName)) return fail(importer.ErrorMessage());
  // Nothing may leave this slot: what the tool cannot take is told.
  try {
    for (const geometry::TVrkPointRec& point : importer.Points())
      if (OnAddPoint) OnAddPoint(point, false);
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to stand before the general one to
    // be reached.
    return fail("\n" + runtime::TranslateUiText("There is not enough memory for the points of the file."));
  } catch (const std::exception& error) {
    return fail(std::string("\n") + error.what());
  }
  return true;
}

void TFrmCrossSectionPoint::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  if (OnAbort) OnAbort();
}

// Escape ends up here too. QDialog::reject is not called, so the finished and rejected signals are
// not sent; listeners learn of it through OnAbort, after the window is hidden.
void TFrmCrossSectionPoint::reject() {
  hide();
  if (OnAbort) OnAbort();
}

}  // namespace vrk::views::gui
