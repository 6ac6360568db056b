#include "views/gui/materials/materials_tree.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <set>

#include "materials/base/material_list.h"
#include "materials/base/soil_model_names.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/property_kinds.h"
#include "runtime/translation.h"

namespace vrk::views::gui::materials {

namespace mat = vrk::materials;
namespace om = vrk::objectmodel;

namespace {

int EnumerationOf(const mat::TVrkMaterial& material, mat::TMatPropKind kind) {
  const auto* property = dynamic_cast<const om::TIPEnumeration*>(material.GetIntrinsicPropertyByEnum(kind));
  return property != nullptr ? property->IntValue() : 0;
}

// The name group of a set: "#" for an empty identification, else its first
// character with a to z capitalised.
std::string NameKey(const std::string& identification) {
  if (identification.empty()) return "#";
  std::size_t length = 1;
  const auto lead = static_cast<unsigned char>(identification[0]);
  if (lead >= 0xF0)
    length = 4;
  else if (lead >= 0xE0)
    length = 3;
  else if (lead >= 0xC0)
    length = 2;
  std::string key = identification.substr(0, std::min(length, identification.size()));
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
  return key;
}

// The sort key of a caption: letters a to z capitalised; compared by UTF-16
// code units.
QString SortKey(const std::string& caption) {
  QString text = QString::fromStdString(caption);
  for (QChar& c : text)
    if (c >= QChar('a') && c <= QChar('z')) c = QChar(c.unicode() - 'a' + 'A');
  return text;
}

const char* const kDrainageCaptions[] = {"Drained", "Undrained (A)", "Undrained (B)", "Undrained (C)", "Non-porous"};

std::string GroupCaption(mat::TGroupingOrder order, int value, const std::string& name) {
  switch (order) {
    case mat::goModelType:
      return runtime::TranslateUiText(value == mat::kUserDefinedSoilModel ? std::string("User-defined")
                                                                          : mat::SoilModelName(value));
    case mat::goMaterialType: return runtime::TranslateUiText(value >= 0 && value < 5 ? kDrainageCaptions[value] : "");
    default: return name;
  }
}

// Swatch and caption of every node; folder icons on group nodes.
class TMatTreeRendererWithColor : public TVrkVirtualTreeRenderer_Virtual {
 public:
  explicit TMatTreeRendererWithColor(TMaterialsTree* owner) : TVrkVirtualTreeRenderer_Virtual(owner) {}

  void BeforeCellPaint(QPainter& painter, const TVrkTreeNode& node, int, const QRect& cellRect) override {
    const auto& tree = static_cast<const TMaterialsTree&>(*Tree());
    if (!tree.IsSelected(node)) return;
    const QPalette& palette = tree.palette();
    painter.fillRect(cellRect, tree.hasFocus() ? palette.color(QPalette::Active, QPalette::Highlight)
                                               : palette.color(QPalette::Inactive, QPalette::Button));
  }
  void DrawNode(QPainter& painter, const TVrkTreeNode& node, int, const QRect& rect, bool) override {
    const auto& tree = static_cast<const TMaterialsTree&>(*Tree());
    const TMaterialsTreeNodeData* data = TMaterialsTree::DataOf(node);
    if (data == nullptr) return;
    const QColor fontColour = tree.IsSelected(node) && tree.hasFocus()
                                  ? QColor(Qt::white)
                                  : tree.palette().color(QPalette::Active, QPalette::ButtonText);
    painter.setPen(fontColour);
    int left = rect.left();
    if (data->Material == nullptr && node.Parent == &tree.HiddenRoot() && tree.GroupingOrder() != mat::goNone) {
      const QIcon icon =
          QApplication::style()->standardIcon(node.Expanded ? QStyle::SP_DirOpenIcon : QStyle::SP_DirIcon);
      icon.paint(&painter, QRect(left, rect.top() + (rect.height() - 16) / 2, 16, 16));
      left += 18;
    }
    if (data->Material != nullptr) {
      const QRect swatch(left, rect.top() + (rect.height() - 14) / 2, 14, 14);
      std::uint8_t r = 0, g = 0, b = 0;
      if (const auto* colour =
              dynamic_cast<const om::TIPColor*>(data->Material->GetIntrinsicPropertyByEnum(mat::ppColor)))
        colour->GetRGB(r, g, b);
      painter.fillRect(swatch, QColor(r, g, b));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(swatch.adjusted(0, 0, -1, -1));
      left += 18;
    } else {
      left += 3;
    }
    painter.drawText(QRect(left, rect.top(), rect.right() - left, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(data->Caption));
  }
  std::string GetText(const TVrkTreeNode& node, int column) const override {
    const TMaterialsTreeNodeData* data = TMaterialsTree::DataOf(node);
    return column == 0 && data != nullptr ? data->Caption : std::string();
  }
};

}  // namespace

TMaterialsTreeMimeData::TMaterialsTreeMimeData(TMaterialsTree* source, std::vector<mat::TVrkMaterial*> materials)
    : FSource(source), FMaterials(std::move(materials)) {
  QString names;
  for (const mat::TVrkMaterial* material : FMaterials)
    names += QString::fromStdString(material->Identification()) + '\n';
  setData(kMimeType, names.toUtf8());
}

TMaterialsTree::TMaterialsTree(QWidget* parent, const mat::TVrkMaterialList& materials, TDragDropHandler doOnDragDrop,
                               TDblClickHandler doOnDblClick)
    : TVrkVirtualTree(parent),
      FMaterials(materials),
      FDoOnDragDrop(std::move(doOnDragDrop)),
      FDoOnDblClick(std::move(doOnDblClick)) {
  setObjectName("MaterialsTree");
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // Whole rows are dragged; the tree paints its own drop mark.
  setDragEnabled(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDropIndicatorShown(false);
  if (FDoOnDragDrop) DropTargets().push_back(this);
  header()->hide();
  SetDefaultNodeHeight(static_cast<int>(std::lround(1.8 * QFontMetrics(font()).height())));
  AddHeaderColumn({"", 200, false});
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    if (TVrkTreeNode* node = NodeOf(index)) node->Expanded = true;
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    if (TVrkTreeNode* node = NodeOf(index)) node->Expanded = false;
  });
}

TMaterialsTree::~TMaterialsTree() { std::erase(DropTargets(), this); }

std::vector<TMaterialsTree*>& TMaterialsTree::DropTargets() {
  static std::vector<TMaterialsTree*> targets;
  return targets;
}

bool TMaterialsTree::CanDropElsewhere() const {
  return std::any_of(DropTargets().begin(), DropTargets().end(),
                     [this](const TMaterialsTree* target) { return target != this; });
}

const TMaterialsTreeNodeData* TMaterialsTree::DataOf(const TVrkTreeNode& node) {
  return static_cast<const TMaterialsTreeNodeData*>(node.Data);
}

void TMaterialsTree::SetMultiLevel(bool multiLevel) {
  FIsMultiLevel = multiLevel;
  setIndentation(multiLevel ? 18 : 0);
  setRootIsDecorated(multiLevel);
  setItemsExpandable(multiLevel);
  setExpandsOnDoubleClick(multiLevel);
}

void TMaterialsTree::SetViewCriteria(mat::TVrkMaterialClass materialClass, mat::TGroupingOrder order) {
  if (materialClass == nullptr) return;
  FMaterialClass = materialClass;
  FGroupingOrder = order;
  SetRenderer(std::make_unique<TMatTreeRendererWithColor>(this));
  SetMultiLevel(order != mat::goNone);
  FMaterialsFilter = std::make_unique<mat::TVrkMaterialListFilter>(FMaterials, false, materialClass);
  // The group keys in ascending order of their values (names sorted).
  FGroupValues.clear();
  FGroupNames.clear();
  if (order == mat::goModelType || order == mat::goMaterialType) {
    std::set<int> values;
    for (mat::TVrkMaterial* material : FMaterialsFilter->Items())
      values.insert(EnumerationOf(*material, order == mat::goModelType ? mat::ppSoilModel : mat::ppDrainage));
    FGroupValues.assign(values.begin(), values.end());
  } else if (order == mat::goMaterialName) {
    std::set<std::string> names;
    for (mat::TVrkMaterial* material : FMaterialsFilter->Items()) names.insert(NameKey(material->Identification()));
    FGroupNames.assign(names.begin(), names.end());
  }
  Clear();
  FNodeData.clear();
  const int roots = order == mat::goNone           ? FMaterialsFilter->Count()
                    : order == mat::goMaterialName ? static_cast<int>(FGroupNames.size())
                                                   : static_cast<int>(FGroupValues.size());
  SetRootNodeCount(roots);
  SortTree([](const TVrkTreeNode& a, const TVrkTreeNode& b) {
    return SortKey(DataOf(a)->Caption) < SortKey(DataOf(b)->Caption);
  });
  FullExpand();
}

void TMaterialsTree::ClearView() {
  Clear();
  FNodeData.clear();
  FMaterialsFilter.reset();
}

void TMaterialsTree::InitNode(TVrkTreeNode& node, int& childCount) {
  TMaterialsTreeNodeData& data = FNodeData.emplace_back();
  node.Data = &data;
  const bool topLevel = node.Parent == &HiddenRoot();
  if (FGroupingOrder == mat::goNone || !topLevel) {
    // A set: the i-th of the filter, or the i-th of its group.
    int index = node.Index;
    if (!topLevel) {
      const TMaterialsTreeNodeData* group = DataOf(*node.Parent);
      int seen = -1;
      for (int i = 0; i < FMaterialsFilter->Count(); ++i) {
        mat::TVrkMaterial* material = FMaterialsFilter->GetMaterial(i);
        const bool member =
            FGroupingOrder == mat::goModelType      ? EnumerationOf(*material, mat::ppSoilModel) == group->SoilModel
            : FGroupingOrder == mat::goMaterialType ? EnumerationOf(*material, mat::ppDrainage) == group->Drainage
                                                    : NameKey(material->Identification()) == group->Caption;
        if (member && ++seen == node.Index) {
          index = i;
          break;
        }
      }
    }
    data.Material = FMaterialsFilter->GetMaterial(index);
    data.Caption = data.Material->Identification();
    childCount = 0;
    return;
  }
  // A group node and the number of its sets.
  int value = 0;
  std::string name;
  if (FGroupingOrder == mat::goMaterialName) {
    name = FGroupNames[static_cast<std::size_t>(node.Index)];
  } else {
    value = FGroupValues[static_cast<std::size_t>(node.Index)];
  }
  data.SoilModel = FGroupingOrder == mat::goModelType ? value : 0;
  data.Drainage = FGroupingOrder == mat::goMaterialType ? value : 0;
  data.Caption = GroupCaption(FGroupingOrder, value, name);
  childCount = 0;
  for (mat::TVrkMaterial* material : FMaterialsFilter->Items()) {
    const bool member = FGroupingOrder == mat::goModelType      ? EnumerationOf(*material, mat::ppSoilModel) == value
                        : FGroupingOrder == mat::goMaterialType ? EnumerationOf(*material, mat::ppDrainage) == value
                                                                : NameKey(material->Identification()) == name;
    if (member) ++childCount;
  }
}

QRect TMaterialsTree::ContentRect(const TVrkTreeNode&, int, const QRect& cellRect) const {
  return cellRect.adjusted(0, 0, -2, 0);
}

bool TMaterialsTree::IsSelected(const TVrkTreeNode& node) const {
  return selectionModel() != nullptr && selectionModel()->isSelected(IndexOf(node, 0));
}

void TMaterialsTree::FocusAndSelect(TVrkTreeNode& node) {
  selectionModel()->setCurrentIndex(IndexOf(node, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TMaterialsTree::SelectMaterial(const om::TUniqueID& uniqueID) {
  clearSelection();
  for (TVrkTreeNode* node : AllNodes()) {
    const TMaterialsTreeNodeData* data = DataOf(*node);
    if (data != nullptr && data->Material != nullptr && data->Material->UniqueID().SameAs(uniqueID)) {
      FocusAndSelect(*node);
      return true;
    }
  }
  return false;
}

mat::TVrkMaterial* TMaterialsTree::SelectedMaterial() const {
  const TVrkTreeNode* node = FocusedNode();
  return node != nullptr && DataOf(*node) != nullptr ? DataOf(*node)->Material : nullptr;
}

std::vector<mat::TVrkMaterial*> TMaterialsTree::SelectedMaterials() const {
  std::vector<mat::TVrkMaterial*> selected;
  for (const TVrkTreeNode* node : AllNodes())
    if (IsSelected(*node) && DataOf(*node) != nullptr && DataOf(*node)->Material != nullptr)
      selected.push_back(DataOf(*node)->Material);
  return selected;
}

mat::TVrkMaterial* TMaterialsTree::GetUnselectedMaterialNearFocusedNode() const {
  const TVrkTreeNode* focused = FocusedNode();
  const TVrkTreeNode* found = nullptr;
  bool passed = false;
  for (const TVrkTreeNode* node : AllNodes()) {
    if (node == focused) {
      if (found != nullptr) break;
      passed = true;
      continue;
    }
    if (!IsSelected(*node)) {
      found = node;
      if (passed) break;
    }
  }
  return found != nullptr && DataOf(*found) != nullptr ? DataOf(*found)->Material : nullptr;
}

void TMaterialsTree::FocusChanged(TVrkTreeNode*, int) {
  if (OnFocusChanged) OnFocusChanged();
}

bool TMaterialsTree::CanDragNode(const TVrkTreeNode& node) const {
  const TMaterialsTreeNodeData* data = DataOf(node);
  if (data == nullptr || data->Material == nullptr || !CanDropElsewhere()) return false;
  return FDragStrategy == nullptr || FDragStrategy->IsDragAllowed(*data->Material);
}

void TMaterialsTree::startDrag(Qt::DropActions) {
  std::vector<mat::TVrkMaterial*> dragged;
  for (const TVrkTreeNode* node : AllNodes())
    if (IsSelected(*node) && CanDragNode(*node)) dragged.push_back(DataOf(*node)->Material);
  if (dragged.empty()) return;
  // The strategy that saw the start hears of the end, whatever happens to
  // the tree meanwhile.
  const QPointer<TMaterialsTreeDragStrategy> strategy = FDragStrategy;
  const QPointer<TMaterialsTree> self(this);
  if (strategy != nullptr) strategy->StartDrag();
  auto* drag = new QDrag(this);
  drag->setMimeData(new TMaterialsTreeMimeData(this, std::move(dragged)));
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
  if (strategy != nullptr) strategy->EndDrag();
  if (self != nullptr) SetDropTarget(nullptr, TDropMode::dmNowhere);
}

TMaterialsTree* TMaterialsTree::AcceptedDragSource(const QMimeData* data) const {
  const auto* ours = qobject_cast<const TMaterialsTreeMimeData*>(data);
  if (ours == nullptr || !FDoOnDragDrop) return nullptr;
  TMaterialsTree* source = ours->Source();
  return source != this ? source : nullptr;
}

TVrkTreeNode* TMaterialsTree::DropPlace(const QPoint& position, TDropMode& mode) const {
  TVrkTreeNode* node = NodeOf(indexAt(position));
  mode = node != nullptr ? DropModeAt(CellRect(*node, 0), position.y()) : TDropMode::dmNowhere;
  return node;
}

void TMaterialsTree::dragEnterEvent(QDragEnterEvent* event) {
  if (AcceptedDragSource(event->mimeData()) != nullptr)
    event->acceptProposedAction();
  else
    event->ignore();
}

void TMaterialsTree::dragMoveEvent(QDragMoveEvent* event) {
  if (AcceptedDragSource(event->mimeData()) == nullptr) {
    SetDropTarget(nullptr, TDropMode::dmNowhere);
    event->ignore();
    return;
  }
  TDropMode mode = TDropMode::dmNowhere;
  TVrkTreeNode* node = DropPlace(event->position().toPoint(), mode);
  SetDropTarget(node, mode);
  event->acceptProposedAction();
}

void TMaterialsTree::dragLeaveEvent(QDragLeaveEvent* event) {
  SetDropTarget(nullptr, TDropMode::dmNowhere);
  event->accept();
}

void TMaterialsTree::dropEvent(QDropEvent* event) {
  TMaterialsTree* source = AcceptedDragSource(event->mimeData());
  if (source == nullptr) {
    SetDropTarget(nullptr, TDropMode::dmNowhere);
    event->ignore();
    return;
  }
  TDropMode mode = TDropMode::dmNowhere;
  TVrkTreeNode* node = DropPlace(event->position().toPoint(), mode);
  SetDropTarget(nullptr, TDropMode::dmNowhere);
  event->acceptProposedAction();
  // A copy: the handler may rebuild this tree.
  const TDragDropHandler handler = FDoOnDragDrop;
  handler(*this, *source, node, mode);
}

void TMaterialsTree::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeView::mouseDoubleClickEvent(event);
  if (FDoOnDblClick) {
    const TDblClickHandler handler = FDoOnDblClick;
    handler(*this);
  }
}

void TMaterialsTree::keyPressEvent(QKeyEvent* event) { QTreeView::keyPressEvent(event); }

void TMaterialsTree::mousePressEvent(QMouseEvent* event) { QTreeView::mousePressEvent(event); }

void TMaterialsTree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  if (FIsMultiLevel) QTreeView::drawBranches(painter, rect, index);
}

}  // namespace vrk::views::gui::materials
