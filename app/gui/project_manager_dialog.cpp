#include "app/gui/project_manager_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/output_project_manager.h"
#include "materials/client/material_client.h"
#include "runtime/gui/form_placement.h"
#include "runtime/gui/translate_component.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"

namespace vrk::app::gui {

using runtime::gui::Tr;

namespace {

// Item data: the project or view pointer, and which of the two it is.
constexpr int kNodePointerRole = Qt::UserRole;
constexpr int kNodeIsViewRole = Qt::UserRole + 1;
// A project node's kind of project, whose icon it shows.
constexpr int kNodeProjectTypeRole = Qt::UserRole + 2;

quintptr NodePointer(const QTreeWidgetItem& item) { return item.data(0, kNodePointerRole).value<quintptr>(); }

// Whether the tree holds one node per project and view of "nodes", in their
// order: then only texts change and the items stay (with the selection).
bool ListsSameNodes(const QTreeWidget& tree, const std::vector<TProjectTreeNode>& nodes) {
  if (tree.topLevelItemCount() != static_cast<int>(nodes.size())) return false;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const TProjectTreeNode& node = nodes[i];
    const QTreeWidgetItem& item = *tree.topLevelItem(static_cast<int>(i));
    if (NodePointer(item) != reinterpret_cast<quintptr>(node.Project) ||
        item.data(0, kNodeProjectTypeRole).toInt() != static_cast<int>(node.Project->ProjectType()) ||
        item.childCount() != static_cast<int>(node.Views.size()))
      return false;
    for (std::size_t j = 0; j < node.Views.size(); ++j)
      if (NodePointer(*item.child(static_cast<int>(j))) != reinterpret_cast<quintptr>(node.Views[j].View)) return false;
  }
  return true;
}

void SetTextWhereOther(QTreeWidgetItem& item, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (item.text(0) != shown) item.setText(0, shown);
}

QAction* AddManagerMenuItem(QMenu* menu, const char* caption) { return menu->addAction(Tr(caption)); }

}  // namespace

TFrmOutputProjectManagerDialog::TFrmOutputProjectManagerDialog(QWidget* owner, TProjectManagerList* projects,
                                                               IProjectManagerWindowHost* host)
    : QDialog(owner), FProjectManagerList(projects), FHost(host) {
  setObjectName("FrmOutputProjectManagerDialog");
  setWindowTitle(Tr("Project manager"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setMinimumSize(320, 240);
  resize(460, 340);

  FTree = new QTreeWidget(this);
  FTree->setObjectName("trvProjectTree");
  FTree->setHeaderHidden(true);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  FClose = new QPushButton(Tr("&Close"), this);
  FClose->setObjectName("btnClose");

  FPopup = new QMenu(this);
  FPopup->setObjectName("ProjectPopupMenu");
  FOpenModelView = AddManagerMenuItem(FPopup, "Open model view");
  FPopup->addSeparator();
  FCloseProject = AddManagerMenuItem(FPopup, "Close project");
  FCloseAllWindows = AddManagerMenuItem(FPopup, "Close all windows");
  FCloseWindow = AddManagerMenuItem(FPopup, "Close window");
  FPopup->addSeparator();
  FGeneralInformation = AddManagerMenuItem(FPopup, "General project information");
  FLoadInformation = AddManagerMenuItem(FPopup, "Load information");
  FMaterialInformation = AddManagerMenuItem(FPopup, "Material information");
  FCalculationInformation = AddManagerMenuItem(FPopup, "Calculation information");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTree);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FClose);
  layout->addLayout(buttons);

  connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] { trvProjectTreeDblClick(); });
  connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
    OnMenuPopup();
    FPopup->popup(FTree->viewport()->mapToGlobal(point));
  });
  connect(FClose, &QPushButton::clicked, this, [this] { OnCloseClick(); });
  connect(FOpenModelView, &QAction::triggered, this, [this] { OnPopupOpenModelViewClick(); });
  connect(FCloseProject, &QAction::triggered, this, [this] { OnPopupCloseProjectClick(); });
  connect(FCloseAllWindows, &QAction::triggered, this, [this] { OnPopupCloseAllWindowsClick(); });
  connect(FCloseWindow, &QAction::triggered, this, [this] { OnPopupCloseWindowClick(); });
  connect(FGeneralInformation, &QAction::triggered, this, [this] { OnPopupGeneralInformationClick(); });
  connect(FLoadInformation, &QAction::triggered, this, [this] { mnuLoadInformationClick(); });
  connect(FMaterialInformation, &QAction::triggered, this, [this] { OnPopupMaterialInformationClick(); });
  connect(FCalculationInformation, &QAction::triggered, this, [this] { OnPopupCalculationInformationClick(); });

  runtime::gui::TranslateComponentTexts(this);
  runtime::gui::RestoreFormPlacement(*this, "TFrmOutputProjectManagerDialog");
}

TFrmOutputProjectManagerDialog::~TFrmOutputProjectManagerDialog() {
  runtime::gui::SaveFormPlacement(*this, "TFrmOutputProjectManagerDialog");
  FProjectManagerList = nullptr;
}

void TFrmOutputProjectManagerDialog::OnUpdate() {
  std::vector<TProjectTreeNode> nodes;
  if (FProjectManagerList != nullptr) {
    const TProjectViewsFunction views = [this](TOutputProjectManager& project) {
      return FHost != nullptr ? FHost->ProjectViews(project) : std::vector<TProjectViewEntry>();
    };
    nodes = BuildProjectManagerTree(*FProjectManagerList, views);
  }
  // A step change renames a project's node and nothing else: the items are
  // kept and given their new texts.
  if (ListsSameNodes(*FTree, nodes)) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      QTreeWidgetItem& projectItem = *FTree->topLevelItem(static_cast<int>(i));
      SetTextWhereOther(projectItem, nodes[i].Text);
      for (std::size_t j = 0; j < nodes[i].Views.size(); ++j)
        SetTextWhereOther(*projectItem.child(static_cast<int>(j)), nodes[i].Views[j].Caption);
      projectItem.setExpanded(true);
    }
    return;
  }
  FTree->setUpdatesEnabled(false);
  FTree->clear();
  for (const TProjectTreeNode& node : nodes) {
    const QIcon icon = FHost != nullptr ? FHost->ProjectTypeIcon(node.Project->ProjectType()) : QIcon();
    auto* projectItem = new QTreeWidgetItem(FTree, {QString::fromStdString(node.Text)});
    projectItem->setData(0, kNodePointerRole, QVariant::fromValue(reinterpret_cast<quintptr>(node.Project)));
    projectItem->setData(0, kNodeIsViewRole, false);
    projectItem->setData(0, kNodeProjectTypeRole, static_cast<int>(node.Project->ProjectType()));
    projectItem->setIcon(0, icon);
    for (const TProjectViewEntry& view : node.Views) {
      auto* viewItem = new QTreeWidgetItem(projectItem, {QString::fromStdString(view.Caption)});
      viewItem->setData(0, kNodePointerRole, QVariant::fromValue(reinterpret_cast<quintptr>(view.View)));
      viewItem->setData(0, kNodeIsViewRole, true);
      viewItem->setIcon(0, icon);
    }
    projectItem->setExpanded(true);
  }
  FTree->setUpdatesEnabled(true);
}

bool TFrmOutputProjectManagerDialog::IsProjectNode(const QTreeWidgetItem* node) const {
  return node != nullptr && node->parent() == nullptr && !node->data(0, kNodeIsViewRole).toBool();
}

const void* TFrmOutputProjectManagerDialog::ViewOfNode(const QTreeWidgetItem* node) const {
  if (node == nullptr || !node->data(0, kNodeIsViewRole).toBool()) return nullptr;
  return reinterpret_cast<const void*>(node->data(0, kNodePointerRole).value<quintptr>());
}

TOutputProjectManager* TFrmOutputProjectManagerDialog::ProjectOfNode(const QTreeWidgetItem* node) const {
  if (node == nullptr || FProjectManagerList == nullptr) return nullptr;
  const QTreeWidgetItem* projectItem = IsProjectNode(node) ? node : node->parent();
  if (projectItem == nullptr || !IsProjectNode(projectItem)) return nullptr;
  auto* project = reinterpret_cast<TOutputProjectManager*>(projectItem->data(0, kNodePointerRole).value<quintptr>());
  // A tree not rebuilt yet may still name a project that has been closed.
  if (project == nullptr || FProjectManagerList->IndexOf(project) < 0) return nullptr;
  return project;
}

TOutputProjectManager* TFrmOutputProjectManagerDialog::SelectedProject() const {
  return ProjectOfNode(FTree->currentItem());
}

void TFrmOutputProjectManagerDialog::trvProjectTreeDblClick() {
  const QTreeWidgetItem* node = FTree->currentItem();
  if (FHost == nullptr || ProjectOfNode(node) == nullptr) return;
  if (IsProjectNode(node)) {
    if (node->childCount() > 0) FHost->ShowView(ViewOfNode(node->child(0)));
  } else {
    FHost->ShowView(ViewOfNode(node));
  }
}

void TFrmOutputProjectManagerDialog::OnMenuPopup() {
  const QTreeWidgetItem* node = FTree->currentItem();
  if (node == nullptr || node->data(0, kNodePointerRole).value<quintptr>() == 0) return;
  const bool onProject = IsProjectNode(node);
  FCloseProject->setVisible(onProject);
  FCloseAllWindows->setVisible(onProject);
  FCloseWindow->setVisible(!onProject);
}

void TFrmOutputProjectManagerDialog::OnPopupOpenModelViewClick() {
  if (TOutputProjectManager* project = SelectedProject(); project != nullptr && FHost != nullptr) {
    FHost->AddModelView(*project);
  }
}

void TFrmOutputProjectManagerDialog::OnPopupCloseProjectClick() {
  const QTreeWidgetItem* node = FTree->currentItem();
  if (!IsProjectNode(node)) return;
  if (TOutputProjectManager* project = ProjectOfNode(node))
    if (FHost == nullptr || FHost->MayCloseProject(*project)) FProjectManagerList->Remove(project);
}

void TFrmOutputProjectManagerDialog::OnPopupCloseAllWindowsClick() {
  if (TOutputProjectManager* project = SelectedProject(); project != nullptr && FHost != nullptr) {
    FHost->CloseAllViews(*project);
  }
}

void TFrmOutputProjectManagerDialog::OnPopupCloseWindowClick() {
  const QTreeWidgetItem* node = FTree->currentItem();
  const void* view = ViewOfNode(node);
  TOutputProjectManager* project = ProjectOfNode(node);
  if (view != nullptr && project != nullptr && FHost != nullptr) FHost->CloseView(*project, view);
}

void TFrmOutputProjectManagerDialog::OnPopupGeneralInformationClick() {
  if (TOutputProjectManager* project = SelectedProject(); project != nullptr && FHost != nullptr) {
    FHost->ShowGeneralInformation(*project, this);
  }
}

void TFrmOutputProjectManagerDialog::mnuLoadInformationClick() {
  TOutputProjectManager* project = SelectedProject();
  if (project == nullptr || FHost == nullptr) return;
  if (!FHost->ShowLoadInformation(*project, this)) {
    runtime::ShowWarningMessage(runtime::TranslateUiText("There is no load information to show"),
                                runtime::TranslateUiText("Load information"));
  }
}

void TFrmOutputProjectManagerDialog::OnPopupMaterialInformationClick() {
  TOutputProjectManager* project = SelectedProject();
  if (project == nullptr || FHost == nullptr) return;
  if (materials::TMaterialClient* client = materials::MaterialClient()) {
    client->SetIs3D(project->GetIs3D());
    const model::TProjectType type = project->ProjectType();
    client->SetAllowFlow(type == model::pt2DKindA || type == model::pt2DKindB || type == model::pt2DKindD ||
                         type == model::pt2DKindE);
  }
  FHost->ShowMaterialInformation(*project, this);
}

void TFrmOutputProjectManagerDialog::OnPopupCalculationInformationClick() {
  if (TOutputProjectManager* project = SelectedProject(); project != nullptr && FHost != nullptr) {
    FHost->ShowCalculationInformation(*project, this);
  }
}

void TFrmOutputProjectManagerDialog::OnCloseClick() { hide(); }

}  // namespace vrk::app::gui
