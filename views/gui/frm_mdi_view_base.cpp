#include "views/gui/frm_mdi_view_base.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <set>
#include <string>

#include "views/menu_outline.h"
#include "views/output_view_list.h"
#include "views/view_caption.h"

namespace vrk::views::gui {

namespace {

// The outline item of a menu action and, for a sub-menu, its actions. The
// mnemonic marks of captions are dropped.
TMenuOutlineItem MenuOutlineOf(const QAction& action) {
  TMenuOutlineItem item;
  item.Caption = action.text().remove(QLatin1Char('&')).toStdString();
  item.Visible = action.isVisible();
  item.Separator = action.isSeparator();
  if (const QMenu* menu = action.menu())
    for (const QAction* child : menu->actions()) item.Items.push_back(MenuOutlineOf(*child));
  return item;
}

TMenuOutlineItem MenuOutlineOf(const QMenuBar& bar) {
  TMenuOutlineItem root;
  for (const QAction* action : bar.actions()) root.Items.push_back(MenuOutlineOf(*action));
  return root;
}

}  // namespace

TFrmMDIViewBase::TFrmMDIViewBase(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                 visualization::IVisualizationProject* project, QWidget* parent)
    : QMdiSubWindow(parent), TMDIViewBase(std::move(data), project) {
  setObjectName("FrmMDIViewBase");
  setWindowTitle("FrmMDIViewBase");
}

TFrmMDIViewBase::~TFrmMDIViewBase() = default;

void TFrmMDIViewBase::DetermineCaption(const std::string& projectName, bool readThroughInHouseResults) {
  FCaptionProject = projectName;
  FCaptionInHouse = readThroughInHouseResults;
  FCaptionDetermined = true;
  RefreshCaption();
}

std::string TFrmMDIViewBase::BaseCaption() const {
  return FCaptionDetermined ? ViewCaption(FCaptionProject, GetDescription(), FCaptionInHouse) : GetDescription();
}

void TFrmMDIViewBase::RefreshCaption() {
  std::string caption = BaseCaption();
  if (FCaptionNumber > 1) caption += " (" + std::to_string(FCaptionNumber) + ")";
  setWindowTitle(QString::fromStdString(caption));
}

void TFrmMDIViewBase::TellApartFrom(const TOutputViewList& views) {
  const std::string mine = BaseCaption();
  std::set<int> taken;
  for (int i = 0; i < views.Count(); ++i) {
    const auto* other = dynamic_cast<const TFrmMDIViewBase*>(views.Views(i));
    if (other != nullptr && other != this && other->BaseCaption() == mine) taken.insert(other->FCaptionNumber);
  }
  FCaptionNumber = 1;
  while (taken.count(FCaptionNumber) != 0) ++FCaptionNumber;
  RefreshCaption();
}

void TFrmMDIViewBase::Close() { FormClose(); }

void TFrmMDIViewBase::UpdateMainFormControls() {
  if (OnMainViewButtonsChanged) OnMainViewButtonsChanged();
}

void TFrmMDIViewBase::ExportMenu(const QMenuBar& mainFormMenu, const QMenuBar& viewMenu, const QString& windowCaption) {
  const std::string text =
      MergedMenuOutline(MenuOutlineOf(mainFormMenu), MenuOutlineOf(viewMenu), windowCaption.toStdString());
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
}

void TFrmMDIViewBase::closeEvent(QCloseEvent* event) {
  event->ignore();
  // The window's own close button: the view may keep its work (a changed
  // chart asks), as every other way of closing it does through its list.
  if (!MayClose()) return;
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
