#pragma once
// The hint box (TFormHintBox): a floating tool window that shows the item
// under the cursor of a result view as a tree of captions, values and
// units, with the stress chart of soil elements, stress points and
// material points in results views. The hint mode hands it each new hit
// (ShowHitInformation); the view sets what the box asks of the project
// once (SetSource). Closing the box hides it and calls OnClosed, with
// which the mode ends.

#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <memory>

#include "views/hint_info.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace vrk::views {

class TStressChart;

namespace gui {

class TFormHintBox : public QWidget {
  Q_OBJECT

 public:
  // Opens where the user left it last time (class name "TFormHintBox"); its
  // size follows what it shows.
  explicit TFormHintBox(QWidget* parent = nullptr);
  // Stores where the box is, for the next time.
  ~TFormHintBox() override;

  void SetSource(THintBoxSource source) { FSource = std::move(source); }
  const THintBoxSource& Source() const { return FSource; }

  // Shows the hit item (a copy of "hit" is kept); an item of no known
  // kind empties the box and hides the chart. "report" may be null.
  void ShowHitInformation(const visualization::THitData& hit, reports::TReportInformation* report,
                          int stateParameterIndex);

  const THintTree& Tree() const { return FTree; }
  bool ChartVisible() const;
  TStressChart* Chart() const { return FChart.get(); }

  std::function<void()> OnClosed;

  QTreeWidget* TreeMain = nullptr;
  QWidget* pnlChart = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FillTree();
  void AddTreeNodes(QTreeWidgetItem* parent, const THintInfoNode& node);
  void ResizeColumns();
  void UpdateChart();
  void DrawStressChart();
  void ShowChart();
  void HideChart();
  void LayoutControls();

  THintBoxSource FSource;
  visualization::THitData FHitData;
  THintTree FTree;
  int FTreeHeight = 390;
  std::unique_ptr<TStressChart> FChart;
};

// Paints the hint rows: group rows filled light green and bold, a green
// strip at the left of value rows, rich-text cells through the program's
// rich-text drawing.
class THintRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The role that holds a cell's THintTextType.
  static constexpr int kTextTypeRole = Qt::UserRole + 1;
};

}  // namespace gui
}  // namespace vrk::views
