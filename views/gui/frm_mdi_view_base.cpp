#include "views/gui/frm_mdi_view_base.h"

#include <QCloseEvent>
#include <QMetaObject>
#include <QPointer>

#include "views/view_caption.h"

namespace vrk::views::gui {

TFrmMDIViewBase::TFrmMDIViewBase(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                 visualization::IVisualizationProject* project, QWidget* parent)
    : QMdiSubWindow(parent), TMDIViewBase(std::move(data), project) {
  setObjectName("FrmMDIViewBase");
  setWindowTitle("FrmMDIViewBase");
}

TFrmMDIViewBase::~TFrmMDIViewBase() {
  if (ShowViewSpecificMainButtons) ShowViewSpecificMainButtons(false);
}

void TFrmMDIViewBase::DetermineCaption(const std::string& projectName, bool readThroughInHouseResults) {
  setWindowTitle(QString::fromStdString(ViewCaption(projectName, GetDescription(), readThroughInHouseResults)));
}

void TFrmMDIViewBase::Close() { FormClose(); }

void TFrmMDIViewBase::UpdateMainFormControls() {
  if (ShowViewSpecificMainButtons) ShowViewSpecificMainButtons(false);
}

void TFrmMDIViewBase::closeEvent(QCloseEvent* event) {
  event->ignore();
  // Removing the view frees this window: not while Qt is still in its
  // close event.
  QPointer<TFrmMDIViewBase> self(this);
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (self) self->FormClose();
      },
      Qt::QueuedConnection);
}

}  // namespace vrk::views::gui
