/*
 * Turns a hit into a tree of rows plus an optional stress chart, and sizes the window to fit both.
 * ShowHitInformation drives it: the hit is stored, BuildHintTree makes the node tree, FillTree
 * copies that into the widget, and UpdateChart shows or hides the chart panel. The window height
 * is changed by differences, so FTreeHeight, the panel's hidden state and the actual height have
 * to change together. The source must be set before the first hit, since both the tree and the
 * chart are built from it.
 */
#include "views/gui/hint_box.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QTreeWidget>
#include <cmath>

#include "plot/gui/qpainter_canvas.h"
#include "plot/rich_text.h"
#include "runtime/gui/form_placement.h"
#include "runtime/translation.h"
#include "views/gui/stress_chart.h"

namespace vrk::views::gui {

namespace {

constexpr int kMargin = 8;
constexpr int kChartHeight = 192;
constexpr int kChartGap = 6;  // between the tree and the chart panel
const QColor kGroupColor = plot::gui::TQPainterCanvas::ToQColor(0xC7F9BB);

// Scales a length given for 96 dpi to the widget's screen: 200 becomes 300 at 144 dpi. Without a
// screen the length stays as it is.
int ScaleForScreen(const QWidget* widget, int n) {
  const double dpi = widget->screen() ? widget->screen()->logicalDotsPerInch() : 96.0;
  return static_cast<int>(std::lround(n * dpi / 96.0));
}

}  // namespace

void THintRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Group rows are the tree's top level; value rows sit under them.
  const bool group = !index.parent().isValid();
  // The canvas below changes the pen, font and brush of this shared painter, so its state is saved
  // here and restored at the end for the next cell.
  painter->save();
  if (group)
    painter->fillRect(option.rect, kGroupColor);
  else if (index.column() == 0)
    painter->fillRect(QRect(option.rect.left(), option.rect.top(), 24, option.rect.height()), kGroupColor);
  const std::string text = index.data(Qt::DisplayRole).toString().toStdString();
  const auto type = static_cast<THintTextType>(index.data(kTextTypeRole).toInt());
  QFont font = option.font;
  font.setBold(group);
  painter->setFont(font);
  painter->setPen(option.palette.color(QPalette::Text));
  const int left = option.rect.left() + (index.column() == 0 ? 2 : 2);
  if (type == THintTextType::ttGorvan && !text.empty()) {
    plot::gui::TQPainterCanvas canvas(*painter);
    plot::TCanvasFont canvasFont = canvas.Font();
    canvasFont.Name = font.family().toStdString();
    // QFontInfo gives the real pixel height; QFont::pixelSize() would be -1 for a font set in
    // points.
    canvasFont.Height = QFontInfo(font).pixelSize();
    canvasFont.Bold = group;
    canvas.SetFont(canvasFont);
    canvas.SetFontColor(0);
    canvas.SetBrushStyle(plot::TBrushStyle::bsClear);
    plot::DrawRichTextInRect(canvas, {left, option.rect.top(), option.rect.right(), option.rect.bottom()}, text,
                             plot::pLeft, 0, false, false);
  } else {
    painter->drawText(option.rect.adjusted(left - option.rect.left(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      QString::fromStdString(text));
  }
  painter->restore();
}

TFormHintBox::TFormHintBox(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint) {
  setObjectName("FormHintBox");
  setWindowTitle(QString::fromStdString(runtime::TranslateUiText("Hint box")));
  // Showing the box must not take the keyboard focus from the window the user works in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  TreeMain = new QTreeWidget(this);
  TreeMain->setObjectName("TreeMain");
  TreeMain->setHeaderHidden(true);
  TreeMain->setColumnCount(3);
  TreeMain->setSelectionMode(QAbstractItemView::NoSelection);
  TreeMain->setRootIsDecorated(true);
  TreeMain->setAnimated(true);
  // A view does not own its delegate, so the tree is given as parent to have it deleted along.
  TreeMain->setItemDelegate(new THintRowDelegate(TreeMain));
  pnlChart = new QWidget(this);
  pnlChart->setObjectName("pnlChart");
  pnlChart->setContentsMargins(8, 4, 8, 4);
  pnlChart->hide();
  resize(394, kMargin + FTreeHeight + kMargin);
  // A hidden widget gets its resize event only when it is about to be shown, so the first layout
  // is done by hand.
  LayoutControls();
  runtime::gui::RestoreFormPlacement(*this, "TFormHintBox", {}, true);
}

// FChart is freed after this body and before QWidget deletes pnlChart, so the chart goes before
// the panel it was built on.
TFormHintBox::~TFormHintBox() { runtime::gui::SaveFormPlacement(*this, "TFormHintBox"); }

// Asks isHidden and not isVisible, which is also false while the box itself is not shown. With
// isVisible, ShowChart on a closed box would add the chart's height again at each hit.
bool TFormHintBox::ChartVisible() const { return !pnlChart->isHidden(); }

// The tree hangs from the top and the chart from the bottom, so the gap between them follows from
// the window height. At the start the height is 8 + 390 + 8 = 406; with the chart it is 604, the
// tree ends at 398 and the chart starts at 404, which leaves kChartGap = 6.
void TFormHintBox::LayoutControls() {
  const int w = std::max(0, width() - 2 * kMargin);
  TreeMain->setGeometry(kMargin, kMargin, w, FTreeHeight);
  pnlChart->setGeometry(kMargin, height() - kMargin - kChartHeight, w, kChartHeight);
  ResizeColumns();
}

void TFormHintBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutControls();
}

void TFormHintBox::closeEvent(QCloseEvent* event) {
  event->accept();
  hide();
  // Called last, when the box is already hidden; an unset callback is skipped.
  if (OnClosed) OnClosed();
}

void TFormHintBox::ShowHitInformation(const visualization::THitData& hit, reports::TReportInformation* report,
                                      int stateParameterIndex) {
  FHitData = hit;
  FTree = BuildHintTree(FSource, FHitData, report, stateParameterIndex);
  FillTree();
  UpdateChart();
}

// Adds the children of a node depth first. TextTypes must have an entry for each of Texts, as both
// are read with the same index.
void TFormHintBox::AddTreeNodes(QTreeWidgetItem* parent, const THintInfoNode& node) {
  for (const auto& child : node.Children) {
    auto* item = new QTreeWidgetItem(parent);
    for (std::size_t i = 0; i < child->Texts.size(); ++i) {
      item->setText(static_cast<int>(i), QString::fromStdString(child->Texts[i]));
      item->setData(static_cast<int>(i), THintRowDelegate::kTextTypeRole, static_cast<int>(child->TextTypes[i]));
    }
    AddTreeNodes(item, *child);
  }
}

void TFormHintBox::FillTree() {
  TreeMain->clear();
  for (const auto& group : FTree.Root.Children) {
    auto* item = new QTreeWidgetItem(TreeMain);
    for (std::size_t i = 0; i < group->Texts.size(); ++i) {
      item->setText(static_cast<int>(i), QString::fromStdString(group->Texts[i]));
      item->setData(static_cast<int>(i), THintRowDelegate::kTextTypeRole, static_cast<int>(group->TextTypes[i]));
    }
    // A group caption runs across the three columns instead of being cut off at the first. The
    // item has to be in the tree for this, which its constructor saw to.
    item->setFirstColumnSpanned(true);
    AddTreeNodes(item, *group);
  }
  ResizeColumns();
  TreeMain->expandAll();
  // The box grows to show every row; it never shrinks here.
  int rows = 0;
  for (QTreeWidgetItemIterator it(TreeMain); *it; ++it) ++rows;
  const int rowHeight = TreeMain->sizeHintForRow(0) > 0 ? TreeMain->sizeHintForRow(0) : fontMetrics().height() + 3;
  const int needed = rows * rowHeight + 2 * TreeMain->frameWidth();
  // For example, 25 rows of 18 pixels with a frame of 1 need 452, so a tree of 390 grows by 62 and
  // the window with it. FTreeHeight is set before the resize because resizeEvent lays out with it.
  if (needed > FTreeHeight) {
    const int grow = needed - FTreeHeight;
    FTreeHeight = needed;
    resize(width(), height() + grow);
    LayoutControls();
  }
}

void TFormHintBox::ResizeColumns() {
  const int first = ScaleForScreen(this, 200), second = ScaleForScreen(this, 100);
  TreeMain->setColumnWidth(0, first);
  TreeMain->setColumnWidth(1, second);
  // The last column takes what is left, 76 of a 376 pixel viewport at 96 dpi, and drops to 0 when
  // the box is too narrow.
  TreeMain->setColumnWidth(2, std::max(0, TreeMain->viewport()->width() - first - second));
}

void TFormHintBox::UpdateChart() {
  if (HintShowsChart(FSource, FHitData)) {
    DrawStressChart();
    ShowChart();
  } else {
    HideChart();
  }
}

void TFormHintBox::DrawStressChart() {
  if (!FSource.GetContourResults || !FSource.HitMaterial) return;
  const std::optional<THintMaterial> material = FSource.HitMaterial(FHitData);
  if (!material) return;
  // Created at the first hit that needs it and reused afterwards; the stress unit is read from the
  // source at that moment.
  if (!FChart) FChart = std::make_unique<TStressChart>(pnlChart, QString::fromStdString(FSource.StressUnit));
  TStressChartMaterial chartMaterial;
  chartMaterial.HasFrictionStrength = material->HasFrictionStrength;
  chartMaterial.IsHoekBrown = material->IsHoekBrown;
  chartMaterial.SinPhi = material->SinPhi;
  chartMaterial.HoekBrown = material->HoekBrown;
  const auto value = [this](model::TContourType type) { return FSource.GetContourResults(type, 0); };
  FChart->DrawStressChart(value(model::ctSigmaEffective1), value(model::ctSigmaEffective2),
                          value(model::ctSigmaEffective3), value(model::ctC), chartMaterial, FSource.SumMsf);
}

void TFormHintBox::ShowChart() {
  // The early return keeps the height right: a run of hits with a chart adds the 198 pixels once,
  // and HideChart takes the same amount off once.
  if (ChartVisible()) return;
  resize(width(), height() + kChartHeight + kChartGap);
  pnlChart->show();
  LayoutControls();
}

void TFormHintBox::HideChart() {
  if (!ChartVisible()) return;
  pnlChart->hide();
  resize(width(), height() - kChartHeight - kChartGap);
  LayoutControls();
}

}  // namespace vrk::views::gui
