/*
 * Runs the wizard that collects criteria for automatic center lines and starts the detection. The
 * holder, a child of the plot window, creates the dialog when the tool first asks for it and gives
 * both criteria pages one shared criteria object. The symmetry page writes to that object at each
 * toggle, while the material page writes its ticks only when the object is asked for. Detect
 * therefore fetches the object first, turns its ids into materials and cluster proxies, runs the
 * command and has the window redrawn. Closing goes to the tool, which decides what happens to the
 * dialog.
 */
#include "app/gui/frm_center_line_wizard.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

#include "app/center_line_commands.h"
#include "app/center_lines_manager.h"
#include "app/gui/custom_tabs.h"
#include "app/output_project_manager.h"
#include "app/project_entity_states.h"
#include "curves/gui/gorvan_chart.h"
#include "materials/base/material.h"
#include "materials/base/material_list.h"
#include "model/entities/json_entities.h"
#include "objectmodel/tagged_value.h"
#include "results/centerlines/center_line_criteria.h"
#include "results/centerlines/elements_filters.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/entity_proxy.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "views/gui/center_lines_model_explorer.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/observable_plot.h"
#include "visualization/visualization_data_cross_section.h"

namespace vrk::app::gui {

namespace {

// Holds the id behind a list entry: the unique id as text for a material, the whole number for a
// cluster. Names are for display and take no part in matching.
constexpr int kWizardIDRole = Qt::UserRole + 1;

QString WizardText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// The soil cluster behind a proxy of the project; null for anything else.
const model::TSoilClusterEntity* WizardClusterOf(const results::TEntityProxy& proxy) {
  return dynamic_cast<const model::TSoilClusterEntity*>(ProjectEntityOf(proxy.Entity()));
}

// The project's soil-cluster proxies, in the project's order.
std::vector<results::TEntityProxy*> SoilClusterProxies(const TOutputProjectManager& project) {
  std::vector<results::TEntityProxy*> clusters;
  for (results::TEntityProxy* proxy : project.EntityProxies())
    if (proxy != nullptr && WizardClusterOf(*proxy) != nullptr) clusters.push_back(proxy);
  return clusters;
}

void ToggleWizardEntry(QListWidgetItem& item) {
  // This sends itemChanged like a click does, so toggling a material also updates the clusters
  // that use it.
  item.setCheckState(item.checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace

// ---- the criteria page ----

TFraMaterialClusterSelection::TFraMaterialClusterSelection(QWidget* parent, TOutputProjectManager& project)
    : QWidget(parent), FProject(project) {
  setObjectName("FraMaterialClusterSelection");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName("Splitter1");
  layout->addWidget(Splitter1);

  auto* pnlMaterialsSelection = new QWidget(Splitter1);
  pnlMaterialsSelection->setObjectName("pnlMaterialsSelection");
  auto* materialsLayout = new QVBoxLayout(pnlMaterialsSelection);
  materialsLayout->setContentsMargins(0, 0, 0, 0);
  lblSelectMaterials = new QLabel(WizardText("Select materials"), pnlMaterialsSelection);
  lblSelectMaterials->setObjectName("lblSelectMaterials");
  clbMaterials = new QListWidget(pnlMaterialsSelection);
  clbMaterials->setObjectName("clbMaterials");
  materialsLayout->addWidget(lblSelectMaterials);
  materialsLayout->addWidget(clbMaterials);

  auto* pnlClustersSelection = new QWidget(Splitter1);
  pnlClustersSelection->setObjectName("pnlClustersSelection");
  auto* clustersLayout = new QVBoxLayout(pnlClustersSelection);
  clustersLayout->setContentsMargins(0, 0, 0, 0);
  chkSpecifyClusters = new QCheckBox(WizardText("Specify clusters"), pnlClustersSelection);
  chkSpecifyClusters->setObjectName("chkSpecifyClusters");
  clbClusters = new QListWidget(pnlClustersSelection);
  clbClusters->setObjectName("clbClusters");
  clustersLayout->addWidget(chkSpecifyClusters);
  clustersLayout->addWidget(clbClusters);
  Splitter1->addWidget(pnlMaterialsSelection);
  Splitter1->addWidget(pnlClustersSelection);

  // The check box governs the list as a whole, while the entries' own flags follow the materials.
  // A cluster can be changed by hand only when both allow it.
  clbClusters->setEnabled(chkSpecifyClusters->isChecked());
  for (QListWidget* list : {clbMaterials, clbClusters}) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The filter lets Space act on the whole selection, which extended selection mode makes
    // possible.
    list->installEventFilter(this);
  }
  connect(chkSpecifyClusters, &QCheckBox::toggled, this,
          [this] { clbClusters->setEnabled(chkSpecifyClusters->isChecked()); });
  // The signal comes for changes made by code as well as by the user. FFilling keeps the fill
  // methods from starting a cluster update for each entry they build.
  connect(clbMaterials, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
    if (!FFilling) ApplyMaterialsToClusters();
  });
}

objectmodel::TUniqueID TFraMaterialClusterSelection::MaterialIDOf(const QListWidgetItem& item) {
  return objectmodel::TUniqueID::FromText(item.data(kWizardIDRole).toString().toStdString());
}

int TFraMaterialClusterSelection::ClusterIDOf(const QListWidgetItem& item) { return item.data(kWizardIDRole).toInt(); }

// Both lists are rebuilt with every entry unticked; ids already in the object are not read back. A
// cross section has to be set before this call, because filling the clusters reads it.
void TFraMaterialClusterSelection::SetCriteriaObject(results::TCenterLineCriteriaObject* value) {
  FCriteria = value;
  FillMaterials();
  FillClusters();
}

void TFraMaterialClusterSelection::FillMaterials() {
  // Each item joins the list on construction, so the check state and id set afterwards already
  // send itemChanged. The flag must cover the whole loop.
  FFilling = true;
  clbMaterials->setUpdatesEnabled(false);
  clbMaterials->clear();
  const materials::TVrkMaterialList& list = FProject.Data().MaterialList();
  for (int m = 0; m < list.Count(); ++m) {
    const materials::TVrkMaterial* material = list.GetMaterial(m);
    auto* item = new QListWidgetItem(QString::fromStdString(material->Name()), clbMaterials);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(kWizardIDRole, QString::fromStdString(material->UniqueID().AsText()));
  }
  clbMaterials->setUpdatesEnabled(true);
  FFilling = false;
}

void TFraMaterialClusterSelection::FillClusters() {
  FFilling = true;
  clbClusters->setUpdatesEnabled(false);
  clbClusters->clear();
  // The cluster-to-material map is rebuilt together with the list, so ids of clusters no longer
  // offered do not stay behind.
  FClusterMaterials.clear();
  // The set matters only with a cross section. An empty set then means the plane cuts no cluster
  // and the list stays empty, whereas without a section every soil cluster is listed.
  const std::set<std::int32_t> cut =
      FCrossSection != nullptr ? results::ClustersCutByCrossSection(*FCrossSection) : std::set<std::int32_t>();
  for (results::TEntityProxy* proxy : SoilClusterProxies(FProject)) {
    const model::TSoilClusterEntity& cluster = *WizardClusterOf(*proxy);
    if (FCrossSection != nullptr && !cut.contains(cluster.SoilClusterID())) continue;
    auto* item = new QListWidgetItem(QString::fromStdString(cluster.SoilClusterName()), clbClusters);
    // Left out on purpose is the enabled flag: an entry stays greyed until
    // ApplyMaterialsToClusters finds its material ticked.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(kWizardIDRole, cluster.SoilClusterID());
    try {
      // A null material also leaves the cluster out of the map, so no material tick can reach it.
      if (const materials::TVrkMaterial* material = cluster.GetMaterial())
        FClusterMaterials[cluster.SoilClusterID()] = material->UniqueID();
    } catch (const std::exception&) {
      // A cluster the data model does not know has no material to choose it
      // by: it stays disabled.
    }
  }
  clbClusters->setUpdatesEnabled(true);
  FFilling = false;
}

// Sets each cluster's tick and enabled flag from its own material. With material A ticked and B
// not, a cluster of A becomes ticked and enabled and a cluster of B unticked and disabled. All
// materials are gone through on each change, so ticks set by hand on clusters are replaced too.
void TFraMaterialClusterSelection::ApplyMaterialsToClusters() {
  FFilling = true;
  for (int m = 0; m < clbMaterials->count(); ++m) {
    const QListWidgetItem& material = *clbMaterials->item(m);
    const bool checked = material.checkState() == Qt::Checked;
    const objectmodel::TUniqueID id = MaterialIDOf(material);
    for (int c = 0; c < clbClusters->count(); ++c) {
      QListWidgetItem& cluster = *clbClusters->item(c);
      const auto found = FClusterMaterials.find(ClusterIDOf(cluster));
      // A cluster without a known material, or with another one, is left as it is for this pass;
      // its own material sets it in a later or earlier pass.
      if (found == FClusterMaterials.end() || !found->second.SameAs(id)) continue;
      cluster.setCheckState(checked ? Qt::Checked : Qt::Unchecked);
      cluster.setFlags(checked ? cluster.flags() | Qt::ItemIsEnabled : cluster.flags() & ~Qt::ItemIsEnabled);
    }
  }
  FFilling = false;
}

// More than a getter: it copies the ticks of both lists into the shared object before answering
// it. A caller that needs the present choice has to come through here. It throws when
// SetCriteriaObject has not supplied an object.
results::TCenterLineCriteriaObject& TFraMaterialClusterSelection::GetCriteriaObject() {
  if (FCriteria == nullptr) throw std::logic_error("criteria object is not assigned");
  // Emptied before the check box is looked at, so clusters from an earlier call do not remain once
  // "Specify clusters" is unticked. With the box off the list is empty even though entries may be
  // ticked; with it on, ticked clusters 3 and 7 give exactly 3 and 7, in list order.
  FCriteria->ClustersIDs().clear();
  if (chkSpecifyClusters->isChecked())
    for (int c = 0; c < clbClusters->count(); ++c)
      if (clbClusters->item(c)->checkState() == Qt::Checked)
        FCriteria->ClustersIDs().push_back(ClusterIDOf(*clbClusters->item(c)));
  FCriteria->MaterialsIDs().Clear();
  for (int m = 0; m < clbMaterials->count(); ++m)
    if (clbMaterials->item(m)->checkState() == Qt::Checked)
      FCriteria->MaterialsIDs().Add(MaterialIDOf(*clbMaterials->item(m)));
  return *FCriteria;
}

void TFraMaterialClusterSelection::SelectAllClusters() {
  // Focus decides which list is meant. This selects entries without ticking them; Space then
  // toggles the selected ones through the event filter.
  if (clbMaterials->hasFocus())
    clbMaterials->selectAll();
  else if (chkSpecifyClusters->isChecked())
    clbClusters->selectAll();
}

bool TFraMaterialClusterSelection::eventFilter(QObject* watched, QEvent* event) {
  auto* list = qobject_cast<QListWidget*>(watched);
  if (list != nullptr && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
      !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    // The focused entry is left out because the event goes on to the list, which toggles that one
    // itself; toggling it here too would cancel the change. With entries 1, 2 and 3 selected and
    // focus on 2, this loop flips 1 and 3 and the list flips 2. Disabled clusters are passed over.
    const QListWidgetItem* focused = list->currentItem();
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem& item = *list->item(i);
      if (&item != focused && item.isSelected() && (item.flags() & Qt::ItemIsEnabled)) ToggleWizardEntry(item);
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- the symmetry page ----

namespace {

// The plan of the model's box with its four boundary planes named where
// they lie: x min left, x max right, y min at the bottom, y max at the top.
class TSymmetryAxesPicture : public QWidget {
 public:
  explicit TSymmetryAxesPicture(QWidget* parent) : QWidget(parent) {
    setObjectName("imgAxes");
    // The size is fixed because the box below has fixed coordinates and the labels share out what
    // is left around it.
    setFixedSize(180, 150);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // In the 180 by 150 widget the box leaves 40 pixels at the left, 40 at the right (180 - 140),
    // 30 above and 40 below (150 - 110). These margins are the label rectangles.
    const QRectF box(40, 30, 100, 80);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(QColor(0xF8, 0xCF, 0x60));
    painter.drawRect(box);
    painter.setPen(QPen(QColor(0x00, 0x60, 0xC0), 3));
    for (const QLineF& side : {QLineF(box.topLeft(), box.bottomLeft()), QLineF(box.topRight(), box.bottomRight()),
                               QLineF(box.bottomLeft(), box.bottomRight()), QLineF(box.topLeft(), box.topRight())})
      painter.drawLine(side);
    painter.setPen(palette().color(QPalette::WindowText));
    const auto label = [&](const QRectF& where, const char* text) {
      QTextDocument document;
      document.setDefaultFont(font());
      document.setHtml(curves::gui::MarkupToHtml(text));
      const QSizeF size = document.size();
      painter.save();
      // The document draws from its own origin, so the painter is moved to where the text's top
      // left corner must lie for it to be centred. Save and restore keep the shift from adding up
      // over the four labels.
      painter.translate(where.center() - QPointF(size.width() / 2, size.height() / 2));
      document.drawContents(&painter);
      painter.restore();
    };
    label(QRectF(0, box.top(), box.left(), box.height()), "x_min#");
    label(QRectF(box.right(), box.top(), width() - box.right(), box.height()), "x_max#");
    label(QRectF(box.left(), box.bottom(), box.width(), height() - box.bottom()), "y_min#");
    label(QRectF(box.left(), 0, box.width(), box.top()), "y_max#");
  }
};

}  // namespace

TFraSymmetryAxesSelection::TFraSymmetryAxesSelection(QWidget* parent) : QWidget(parent) {
  setObjectName("FraSymmetryAxesSelection");
  auto* layout = new QGridLayout(this);
  Label1 = new QLabel(WizardText("Symmetry planes"), this);
  Label1->setObjectName("Label1");
  layout->addWidget(Label1, 0, 0, 1, 2);
  // Box and Label are references to the frame's own pointer members, so the loop creates the
  // widgets straight into them. Set names the criteria setter that belongs to the same plane; the
  // four parts of a row must agree.
  struct TPlane {
    QCheckBox*& Box;
    QLabel*& Label;
    const char* Name;
    const char* Caption;
    void (results::TCenterLineCriteriaObject::*Set)(bool);
  };
  const TPlane planes[] = {
      {cbXMin, lblXMin, "XMin", "x_min#", &results::TCenterLineCriteriaObject::SetXMinSymmetry},
      {cbXMax, lblXMax, "XMax", "x_max#", &results::TCenterLineCriteriaObject::SetXMaxSymmetry},
      {cbYMin, lblYMin, "YMin", "y_min#", &results::TCenterLineCriteriaObject::SetYMinSymmetry},
      {cbYMax, lblYMax, "YMax", "y_max#", &results::TCenterLineCriteriaObject::SetYMaxSymmetry},
  };
  int row = 1;
  for (const TPlane& plane : planes) {
    plane.Box = new QCheckBox(this);
    plane.Box->setObjectName(QString("cb") + plane.Name);
    plane.Box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    plane.Label = new QLabel(curves::gui::MarkupToHtml(runtime::TranslateUiText(plane.Caption)), this);
    plane.Label->setObjectName(QString("lbl") + plane.Name);
    plane.Label->setTextFormat(Qt::RichText);
    plane.Label->setCursor(Qt::PointingHandCursor);
    // A label sends no click signal, so its mouse events are watched in eventFilter.
    plane.Label->installEventFilter(this);
    layout->addWidget(plane.Box, row, 0);
    layout->addWidget(plane.Label, row, 1);
    ++row;
    // The handler outlives the local table, so it captures copies of the box pointer and the
    // setter rather than the table row.
    QCheckBox* box = plane.Box;
    const auto set = plane.Set;
    connect(box, &QCheckBox::toggled, this, [this, box, set] {
      // A toggle reaches the criteria object at once, with no later collecting step. Before an
      // object is set, the toggle changes just the box.
      if (FCriteriaObject != nullptr) (FCriteriaObject->*set)(box->isChecked());
    });
  }
  // After four planes "row" is 5, so the picture starts in row 1 and spans 5 - 1 = 4 rows, beside
  // all the boxes. The stretch in column 3 and row 5 takes the spare room and keeps the content at
  // the top left.
  layout->addWidget(new TSymmetryAxesPicture(this), 1, 2, row - 1, 1, Qt::AlignLeft | Qt::AlignTop);
  layout->setColumnStretch(3, 1);
  layout->setRowStretch(row, 1);
}

bool TFraSymmetryAxesSelection::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The label's box toggles as if it were clicked.
    const std::pair<QLabel*, QCheckBox*> pairs[] = {
        {lblXMin, cbXMin}, {lblXMax, cbXMax}, {lblYMin, cbYMin}, {lblYMax, cbYMax}};
    for (const auto& [label, box] : pairs)
      if (watched == label) {
        // click() sends the toggled signal, so the criteria object is updated as with the box
        // itself. The release is consumed after that.
        box->click();
        return true;
      }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- the wizard ----

TFrmCenterLineWizard::TFrmCenterLineWizard(QWidget* owner, TOutputProjectManager& project, int strategyType)
    : QDialog(owner), FStrategy(CreateCenterLineWizardStrategy(strategyType)) {
  TCenterLinesManager* manager = project.CenterLines();
  // Thrown before any page is built, since the center lines page needs the manager's list. The
  // holder catches it and shows the text.
  if (manager == nullptr) throw std::runtime_error("The project keeps no center lines");
  setObjectName("FrmCenterLineWizard");
  setWindowTitle(WizardText("Automatic center lines wizard"));
  resize(420, 460);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  tbDefault = new QToolBar(this);
  tbDefault->setObjectName("tbDefault");
  actOpen = tbDefault->addAction(WizardText("Load criteria"));
  actOpen->setObjectName("actOpen");
  actOpen->setShortcut(QKeySequence("Ctrl+O"));
  actSave = tbDefault->addAction(WizardText("Save criteria"));
  actSave->setObjectName("actSave");
  actSave->setShortcut(QKeySequence("Ctrl+S"));
  for (QAction* action : {actOpen, actSave}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this,
            [] { runtime::ShowErrorMessage(runtime::TranslateUiText("Feature is under construction")); });
  }
  actSelectAll = new QAction(this);
  actSelectAll->setObjectName("actSelectAll");
  actSelectAll->setShortcut(QKeySequence("Ctrl+A"));
  actSelectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // Added to the dialog itself and not to the toolbar, so the shortcut does not depend on the
  // toolbar being visible.
  addAction(actSelectAll);
  tbDefault->setVisible(runtime::IsHiddenToggleOn("TEST_AUTOMATIC_CENTERLINE_FEATURE"));
  layout->addWidget(tbDefault);

  frCustomTabs = new TframeCustomTabs(this);
  frCustomTabs->setObjectName("frCustomTabs");
  frCustomTabs->setMinimumHeight(28);
  frCustomTabs->SetCaption({});
  frCustomTabs->SetTabSpacing(1);
  frCustomTabs->SetSeparatorWidth(12);
  // The looks come before the AddPage calls below, because a tab is added with the defaults.
  frCustomTabs->DefaultNormalDrawingOptions().SetTextColor(QColor(0xFF, 0xFF, 0xFF));
  frCustomTabs->DefaultActiveDrawingOptions().SetTextColor(QColor(0xFF, 0xFF, 0xFF));
  frCustomTabs->DefaultActiveDrawingOptions().SetFontStyles(fsBold);
  frCustomTabs->SetOnBeforeUserTabChange([this](TframeCustomTabs*, int tab) {
    // The pages are switched here, while the strip still has the old tab as active. SetActiveTab
    // also moves the strip to the new tab, so when the strip goes on after the true answer, its
    // own change meets a tab that is already active and is ignored.
    SetActiveTab(tab);
    return true;
  });
  layout->addWidget(frCustomTabs);

  pnlTabsContainer = new QWidget(this);
  pnlTabsContainer->setObjectName("pnlTabsContainer");
  auto* pages = new QGridLayout(pnlTabsContainer);
  pages->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(pnlTabsContainer, 1);

  CriteriaPage = new TFraMaterialClusterSelection(this, project);
  CenterLinesPage = new views::gui::TCenterLinesModelExplorer(this, manager->CenterLines(), project.Interpreter());
  // SymmetryPage is set only for a strategy that supports the planes; later uses test the pointer
  // for that reason.
  if (FStrategy->AreSymmetryPlanesSupported()) SymmetryPage = new TFraSymmetryAxesSelection(this);
  // Colour values with blue in the low byte.
  const QColor criteriaColor(QRgb(0xEFAE00)), centerLinesColor(QRgb(0x0083E9)), separatorColor(QRgb(7894644));
  AddPage("Criteria", criteriaColor, CriteriaPage);
  if (SymmetryPage != nullptr) AddPage("Symmetry", criteriaColor, SymmetryPage);
  // The separator takes an index in the strip but gets no entry in the page map, so tab indices
  // and page counts differ from here on.
  frCustomTabs->AddSeparatorTab(separatorColor);
  // The index is kept because it varies: Criteria 0, Symmetry 1 and the separator 2 put this tab
  // at 3, but without the symmetry page it is 2.
  FCenterLinesTab = AddPage("Center lines", centerLinesColor, CenterLinesPage);

  auto* pnlBottomBar = new QWidget(this);
  pnlBottomBar->setObjectName("pnlBottomBar");
  auto* buttons = new QHBoxLayout(pnlBottomBar);
  buttons->addStretch(1);
  btnDetect = new QPushButton(WizardText("&Detect"), pnlBottomBar);
  btnDetect->setObjectName("btnDetect");
  btnDetect->setDefault(true);
  btnDetect->setAutoDefault(true);
  btnClose = new QPushButton(WizardText("&Close"), pnlBottomBar);
  btnClose->setObjectName("btnClose");
  buttons->addWidget(btnDetect);
  buttons->addWidget(btnClose);
  layout->addWidget(pnlBottomBar);

  connect(actSelectAll, &QAction::triggered, this, [this] { CriteriaPage->SelectAllClusters(); });
  connect(btnDetect, &QPushButton::clicked, this, [this] {
    // With no handler set the button does nothing, not even change the tab. Otherwise the result
    // page comes up after the handler has returned.
    if (!OnAccept) return;
    OnAccept();
    SetActiveTab(FCenterLinesTab);
  });
  connect(btnClose, &QPushButton::clicked, this, [this] {
    if (OnClose) OnClose();
  });
  SetActiveTab(0);
  // Centred on the main window.
  if (owner != nullptr) {
    const QWidget* main = owner->window();
    // Half the dialog's own size is taken from the main window's centre in screen coordinates. At
    // 420 by 460, rect().center() is (209, 229), so a centre at (960, 540) puts the corner at
    // (751, 311).
    move(main->mapToGlobal(main->rect().center()) - rect().center());
  }
}

TFrmCenterLineWizard::~TFrmCenterLineWizard() = default;

// Takes a page made with the dialog as parent into the container, hidden, and ties it to a new
// tab. The answered index is the key for PageOfTab and the value SetActiveTab expects.
int TFrmCenterLineWizard::AddPage(const char* caption, const QColor& color, QWidget* page) {
  page->setParent(pnlTabsContainer);
  page->hide();
  // All pages share cell (0, 0) and would lie on top of each other, so at most one may be visible.
  // The cast relies on the container having been given a QGridLayout.
  static_cast<QGridLayout*>(pnlTabsContainer->layout())->addWidget(page, 0, 0);
  const int tab = frCustomTabs->AddTab(WizardText(caption), color);
  FTabsIndicesMapping[tab] = page;
  return tab;
}

QWidget* TFrmCenterLineWizard::PageOfTab(int tabIndex) const {
  const auto found = FTabsIndicesMapping.find(tabIndex);
  // Null is the normal answer for the separator and for an index that has no page.
  return found != FTabsIndicesMapping.end() ? found->second : nullptr;
}

void TFrmCenterLineWizard::SetActiveTab(int tabIndex) {
  // The old page is found through the strip's active index, so it must be hidden before
  // SetActiveTabIndex changes that index. On the first call the index is -1 and there is nothing
  // to hide. For the tab already active, its page is hidden and shown again.
  if (QWidget* shown = frCustomTabs->ActiveTabIndex() >= 0 ? PageOfTab(frCustomTabs->ActiveTabIndex()) : nullptr)
    shown->hide();
  if (QWidget* page = PageOfTab(tabIndex)) page->show();
  frCustomTabs->SetActiveTabIndex(tabIndex);
}

void TFrmCenterLineWizard::SetCriteriaObject(results::TCenterLineCriteriaObject* value) {
  // The page refills its lists in this call, so SetCrossSection has to come first.
  CriteriaPage->SetCriteriaObject(value);
  if (SymmetryPage != nullptr) SymmetryPage->SetCriteriaObject(value);
}

results::TCenterLineCriteriaObject& TFrmCenterLineWizard::CriteriaObject() { return CriteriaPage->GetCriteriaObject(); }

void TFrmCenterLineWizard::closeEvent(QCloseEvent* event) {
  // The window neither hides nor goes by itself: the tool decides.
  event->ignore();
  if (OnClose) OnClose();
}

void TFrmCenterLineWizard::reject() {
  // Escape arrives here. The base method would hide the dialog, so it is not called, and the
  // outcome is the same as for the Close button.
  if (OnClose) OnClose();
}

// ---- the automatic tool's wizard ----

namespace {

// What a window keeps for its automatic tool: the wizard and the criteria
// object it edits (no object manager: it is no object of the project).
class TCenterLineWizardHolder : public QObject {
 public:
  TCenterLineWizardHolder(views::gui::TFrmVisualization& form, TOutputProjectManager& project,
                          views::TManipulatorAutomaticCenterLine& tool, std::function<void()> centerLinesChanged)
      : QObject(&form),
        FForm(&form),
        FProject(project),
        FTool(tool),
        FCenterLinesChanged(std::move(centerLinesChanged)) {
    setObjectName("CenterLineWizardHolder");
  }

  TFrmCenterLineWizard* Wizard() const { return FWizard; }

  void Show() {
    // The wizard is made on first use. If that fails FWizard stays null, so the next call tries
    // again; later calls show the same dialog with its ticks kept.
    if (FWizard == nullptr && !Create()) return;
    if (!FWizard->isVisible()) FWizard->show();
    FWizard->raise();
  }
  void Hide() {
    if (FWizard != nullptr) FWizard->hide();
  }

 private:
  bool Create() {
    try {
      const TCenterLineWizardStrategyType type = CenterLineWizardStrategyTypeOf(*FForm->VisualizationData());
      // The holder owns the criteria object and the pages just point to it, so it has to stay in
      // FCriteria while the wizard is in use.
      FCriteria = objectmodel::VrkNew<results::TCenterLineCriteriaObject>(nullptr, &FProject.Data());
      FWizard = new TFrmCenterLineWizard(FForm, FProject, type);
    } catch (const std::exception& error) {
      runtime::ShowErrorMessage(error.what());
      return false;
    }
    // A section's criteria page offers only the clusters its plane cuts
    // (set before the criteria object, which the page then fills from).
    if (auto* section = dynamic_cast<const visualization::TVisualizationDataCrossSection*>(FForm->VisualizationData()))
      FWizard->SetCrossSection(&section->CrossSectionData());
    FWizard->SetCriteriaObject(FCriteria.get());
    views::TManipulatorAutomaticCenterLine* tool = &FTool;
    // The Close button, the window's close box and Escape all lead to this call. The wizard is not
    // hidden here.
    FWizard->OnClose = [tool] { tool->Finish(); };
    FWizard->OnAccept = [this] { Detect(); };
    return true;
  }

  // Gathers the choice, checks it, builds the request and runs the detection. It returns quietly
  // when the form is gone or the project has no plot for its data, and with a message when no
  // material is ticked.
  void Detect() {
    if (!FForm) return;
    views::TObservablePlot* plot = FProject.GetPlotFromVisualizationData(FForm->VisualizationData());
    if (plot == nullptr) return;
    // This call copies the current ticks into the object, so it must come before any of its lists
    // are read.
    results::TCenterLineCriteriaObject& criteria = FWizard->CriteriaObject();
    // Nothing to detect in: said so before any command runs.
    if (criteria.MaterialsIDs().Count() == 0) {
      runtime::ShowErrorMessage(runtime::TranslateUiText("Select the materials to detect center lines in."),
                                runtime::TranslateUiText("Detect center lines automatically"));
      return;
    }
    TCenterLineDetectRequest request;
    // Ids are turned into material objects of the project; an id the material list does not find
    // is left out of the request.
    for (const objectmodel::TUniqueID& id : criteria.MaterialsIDs().Items())
      if (materials::TVrkMaterial* material = FProject.Data().MaterialList().GetMaterialByUniqueID(id))
        request.Materials.push_back(material);
    // The proxies of the step shown now.
    for (results::TEntityProxy* proxy : SoilClusterProxies(FProject)) {
      // The cast cannot give null here, because SoilClusterProxies keeps just the proxies that
      // pass it. With "Specify clusters" unticked the id list is empty, and so is the request's
      // cluster list.
      const int id = WizardClusterOf(*proxy)->SoilClusterID();
      if (std::find(criteria.ClustersIDs().begin(), criteria.ClustersIDs().end(), id) != criteria.ClustersIDs().end())
        request.Clusters.push_back(proxy);
    }
    request.Symmetry = {criteria.XMinSymmetry(), criteria.XMaxSymmetry(), criteria.YMinSymmetry(),
                        criteria.YMaxSymmetry()};
    const TCenterLineWizardStrategy* strategy = &FWizard->WizardStrategy();
    // The command is made through a function, so the strategy chosen for this wizard decides which
    // one runs. The captured pointer belongs to the wizard, and the request ends with this method.
    request.MakeGenerateCommand = [strategy](objectmodel::TVrkInterpreter_Virtual& interpreter,
                                             objectmodel::TVrkObject& phase, objectmodel::TVrkObject& plot,
                                             objectmodel::TVrkObject& criteria) {
      return strategy->MakeGenerateCenterlineCommand(interpreter, phase, plot, criteria);
    };
    try {
      DetectCenterLines(FProject, *plot, request, FProject.Interpreter());
    } catch (const std::exception& error) {
      runtime::ShowErrorMessage(error.what(), runtime::TranslateUiText("Detect center lines automatically"));
    }
    // The redraw is asked for after a failed detection as well, once its message has been shown.
    if (FForm && FCenterLinesChanged) FCenterLinesChanged();
  }

  QPointer<views::gui::TFrmVisualization> FForm;
  TOutputProjectManager& FProject;
  views::TManipulatorAutomaticCenterLine& FTool;
  std::function<void()> FCenterLinesChanged;
  objectmodel::TVrkOwned<results::TCenterLineCriteriaObject> FCriteria;
  TFrmCenterLineWizard* FWizard = nullptr;  // a child of the form
};

}  // namespace

void AttachCenterLineWizard(views::gui::TFrmVisualization& form, TOutputProjectManager& project) {
  // What draws the window anew after Detect.
  std::function<void()> centerLinesChanged;
  if (auto* forces = dynamic_cast<views::gui::TFrmVisualizationStructuralForces*>(&form))
    centerLinesChanged = [forces] { forces->CenterLinesChanged(); };
  else if (auto* section = dynamic_cast<views::gui::TFrmVisualizationStructuralForcesCrossSection*>(&form))
    centerLinesChanged = [section] { section->CenterLinesChanged(); };
  else
    return;
  views::TManipulatorAutomaticCenterLine* tool = nullptr;
  // The search runs to the end of the list, so with several automatic tools the last one is used.
  // Without one, no holder is created.
  for (int i = 0; i < form.ManipulatorList().Count(); ++i)
    if (auto* found = dynamic_cast<views::TManipulatorAutomaticCenterLine*>(&form.ManipulatorList().GetManipulator(i)))
      tool = found;
  if (tool == nullptr) return;
  // The form deletes the holder as its child. The tool's two handlers keep a bare pointer to it,
  // so they may run only while the form exists.
  auto* holder = new TCenterLineWizardHolder(form, project, *tool, std::move(centerLinesChanged));
  tool->ShowWizard = [holder] { holder->Show(); };
  tool->HideWizard = [holder] { holder->Hide(); };
}

TFrmCenterLineWizard* CenterLineWizardOf(views::gui::TFrmVisualization& form) {
  // Found by name: the holder has no meta-object of its own.
  auto* holder = static_cast<TCenterLineWizardHolder*>(
      form.findChild<QObject*>("CenterLineWizardHolder", Qt::FindDirectChildrenOnly));
  // Null also before the tool has first shown its wizard, since the holder exists earlier than the
  // dialog. The cast above rests on the object name alone, so no other direct child of a form may
  // carry that name.
  return holder != nullptr ? holder->Wizard() : nullptr;
}

}  // namespace vrk::app::gui
