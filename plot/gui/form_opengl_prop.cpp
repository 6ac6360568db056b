/*
 * Shows render statistics and camera values in a two-column table. The static methods reach the
 * process's one window through gForm; updating and showing both create it when missing, so they
 * may come in either order. DisplayInfoRows turns the values into text pairs, and an update
 * replaces the whole table.
 */
#include "plot/gui/form_opengl_prop.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

#include "runtime/gui/form_placement.h"

namespace vrk::plot::gui {

namespace {
std::unique_ptr<TFormOpenGLProp> gForm;
}

TFormOpenGLProp::TFormOpenGLProp() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle("OpenGL properties");
  setFont(QFont("Tahoma"));
  resize(218, 214);
  FValueListEditor = new QTableWidget(0, 2, this);
  FValueListEditor->horizontalHeader()->hide();
  FValueListEditor->verticalHeader()->hide();
  FValueListEditor->setColumnWidth(0, 150);
  FValueListEditor->setColumnWidth(1, 62);
  FValueListEditor->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FValueListEditor);
  // The name must match the one the destructor saves under, or the stored placement is not found
  // again.
  runtime::gui::RestoreFormPlacement(*this, "TFormOpenGLProp", {}, true);
}

TFormOpenGLProp::~TFormOpenGLProp() { runtime::gui::SaveFormPlacement(*this, "TFormOpenGLProp"); }

TFormOpenGLProp* TFormOpenGLProp::Instance() { return gForm.get(); }

// Destroying the window also saves its placement; the next update or show makes a new one.
void TFormOpenGLProp::FreeInstance() { gForm.reset(); }

void TFormOpenGLProp::UpdateDisplayInfo(const TOpenGLDisplayInfo& info) {
  if (!gForm) gForm.reset(new TFormOpenGLProp());
  gForm->FillDisplayInfo(info);
}

void TFormOpenGLProp::ShowDisplayInfo() {
  if (!gForm) gForm.reset(new TFormOpenGLProp());
  // Has to be set before show, which reads it.
  gForm->setAttribute(Qt::WA_ShowWithoutActivating);
  gForm->show();
}

void TFormOpenGLProp::FillDisplayInfo(const TOpenGLDisplayInfo& info) {
  const auto rows = DisplayInfoRows(info);
  // Dropping all rows deletes the old items; the table owns those set below.
  FValueListEditor->setRowCount(0);
  FValueListEditor->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    FValueListEditor->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(rows[i].first)));
    FValueListEditor->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(rows[i].second)));
  }
}

}  // namespace vrk::plot::gui
