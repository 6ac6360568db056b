/*
 * Lists the saved charts of a project and passes showing, creating, copying and deleting them to
 * the project's curves manager. Each row keeps the index of its chart in the graph list under
 * Qt::UserRole; SelectionChanged copies it to FActiveGraph, which the chart commands work on.
 * These indices go stale as soon as the graph list changes, so the commands that change it call
 * FillChartList before they return. UpdateProject switches the project: it adds or removes pages,
 * drops the point search and fills the list again. The column layout is read from the registry in
 * the constructor and written back in the destructor.
 */
#include "curves/gui/curves_manager_window.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "curves/data/curve_data_container.h"
#include "curves/gui/curve_generation_wizard.h"
#include "curves/gui/curve_points_frame.h"
#include "curves/gui/gorvan_chart.h"

#include "runtime/gui/form_placement.h"
#include "runtime/logging.h"
#include "runtime/translation.h"
#include "runtime/user_registry.h"

namespace vrk::curves::gui {

namespace {

QString ManagerText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }
// A caption as the chart shows it (MarkupToHtml), as plain text: Greek
// letters resolved, sub- and superscripts in line, a character after "\"
// as it stands ("@s#'_yy#" reads "σ'yy", "Phase\_2" "Phase_2"); every other
// character stays ("Cross section A-A*", "|u| [m]").
QString Plain(const std::string& text) { return QTextDocumentFragment::fromHtml(MarkupToHtml(text)).toPlainText(); }

// A null project answers false, so callers need no test of their own. UpdateProject uses the
// answer both for the tab and for the page it brings to the front, which keeps the two in
// agreement.
bool OffersCharts(const ICurvesProject* project) {
  if (project == nullptr) return false;
  const model::TCallType callType = project->CallType();
  return callType == model::TCallType::CalculationResults || callType == model::TCallType::PreviewIntermediateResults;
}

// The chart list's column order and sizes, as "logical index:width" in
// the shown order ("1:100,0:175,2:100").
constexpr std::string_view kColumnsKey = "\\Software\\Gorvan\\Output";
constexpr std::string_view kColumnsValue = "CurveListColumns";

// Reads all entries into "columns" first and touches the header only when the whole text is valid,
// so a damaged value can't leave the columns half arranged.
void RestoreChartListColumns(QHeaderView& header) {
  const std::optional<std::string> stored = runtime::TUserRegistry::Default().ReadString(kColumnsKey, kColumnsValue);
  if (!stored) return;
  std::vector<std::pair<int, int>> columns;
  std::set<int> seen;
  for (const QString& entry : QString::fromStdString(*stored).split(',')) {
    const QStringList parts = entry.split(':');
    bool indexRead = false, widthRead = false;
    // An entry without exactly one colon, such as "1" or "1:2:3", leaves indexRead and widthRead
    // false and is rejected below. An empty stored text splits into one empty entry and ends the
    // same way.
    const int index = parts.size() == 2 ? parts[0].toInt(&indexRead) : -1;
    const int width = parts.size() == 2 ? parts[1].toInt(&widthRead) : 0;
    // Anything else than every column once with a sensible width leaves
    // the columns as they are.
    if (!indexRead || !widthRead || index < 0 || index >= header.count() || width < 1 || width > 10000 ||
        !seen.insert(index).second)
      return;
    columns.emplace_back(index, width);
  }
  // The indices are in range and unique by now, so an equal count means that every column occurs
  // exactly once. With three columns, "0:175,1:100" stops here.
  if (static_cast<int>(columns.size()) != header.count()) return;
  for (int visual = 0; visual < static_cast<int>(columns.size()); ++visual) {
    const auto [index, width] = columns[static_cast<std::size_t>(visual)];
    // moveSection takes shown positions, and earlier moves shift them, so the present position is
    // looked up in each round. For "1:100,0:175,2:100" and the order 0,1,2, the first round moves
    // column 1 from position 1 to 0, which gives 1,0,2; the other two are then in place already.
    header.moveSection(header.visualIndex(index), visual);
    // resizeSection takes the logical index, unlike moveSection above.
    header.resizeSection(index, width);
  }
}

// Writes the entries from left to right as shown; a column's position is stored only through its
// place in the text, which RestoreChartListColumns relies on.
void StoreChartListColumns(const QHeaderView& header) {
  QStringList columns;
  for (int visual = 0; visual < header.count(); ++visual) {
    const int index = header.logicalIndex(visual);
    columns << QString("%1:%2").arg(index).arg(header.sectionSize(index));
  }
  // The destructor calls this, and an exception that left a destructor would end the program, so a
  // registry error is caught here and only logged.
  try {
    runtime::TUserRegistry::Default().WriteString(kColumnsKey, kColumnsValue, columns.join(',').toStdString());
  } catch (const runtime::ERegistryError& error) {
    // The window closes all the same; the columns are as before next time.
    runtime::LogInfo(std::string("Curves manager: the chart list's columns were not stored: ") + error.what());
  }
}

}  // namespace

TChartMainForm::TChartMainForm(QWidget* parent, ICurvesProject* project) : QDialog(parent) {
  setObjectName("ChartMainForm");
  setWindowTitle(ManagerText("Curves manager"));
  FPages = new QTabWidget(this);
  FPages->setObjectName("MainPageControl");
  // Has FPages as its parent but is not a tab yet; UpdateProject inserts it when the project
  // offers charts.
  tsCharts = new QWidget(FPages);
  tsCharts->setObjectName("tsCharts");
  FCurveList = new QTreeWidget(tsCharts);
  FCurveList->setObjectName("CurveList");
  FCurveList->setRootIsDecorated(false);
  FCurveList->setSelectionBehavior(QAbstractItemView::SelectRows);
  FCurveList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FCurveList->setHeaderLabels({ManagerText("Title"), ManagerText("X-Axis"), ManagerText("Y-Axis")});
  // These widths stay in force when RestoreChartListColumns finds nothing stored or rejects what
  // it finds.
  FCurveList->header()->resizeSection(0, 175);
  FCurveList->header()->resizeSection(1, 100);
  FCurveList->header()->resizeSection(2, 100);
  RestoreChartListColumns(*FCurveList->header());
  FPreview = new QLabel(tsCharts);
  FPreview->setObjectName("imgPreview");
  FPreview->setAlignment(Qt::AlignCenter);
  FPreview->setMinimumSize(200, 200);
  FPreview->setStyleSheet("background: white");
  btnNewChart = new QPushButton(ManagerText("&New"), tsCharts);
  btnNewChart->setObjectName("btnNewChart");
  btnShowChart = new QPushButton(ManagerText("Show"), tsCharts);
  btnShowChart->setObjectName("btnShowChart");
  btnDeleteChart = new QPushButton(ManagerText("Delete"), tsCharts);
  btnDeleteChart->setObjectName("btnDeleteChart");
  btnCopyChart = new QPushButton(ManagerText("&Copy"), tsCharts);
  btnCopyChart->setObjectName("btnCopyChart");
  btnChartClose = new QPushButton(ManagerText("Close"), tsCharts);
  btnChartClose->setObjectName("btnChartClose");
  auto* lists = new QHBoxLayout;
  lists->addWidget(FCurveList, 3);
  lists->addWidget(FPreview, 2);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {btnNewChart, btnShowChart, btnDeleteChart, btnCopyChart}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(btnChartClose);
  auto* page = new QVBoxLayout(tsCharts);
  page->addLayout(lists);
  page->addLayout(buttons);
  FFrameCurvePoints = new TFrameCurvePoints(FPages, project);
  tsPoints = FFrameCurvePoints;
  tsPoints->setObjectName("tsPoints");
  FPages->addTab(tsPoints, ManagerText("Curve points"));
  // Created without a tab; SetCurvePointSearchFunc adds the page when a search is given.
  FrameCurveSelectPoints = new TFrameCurveSelectPoints(FPages, project);
  FrameCurveSelectPoints->setObjectName("tsSelectPoints");
  // The list follows the project's selection whenever it is looked at.
  connect(FPages, &QTabWidget::currentChanged, this, [this] {
    if (FPages->currentWidget() == tsPoints) FFrameCurvePoints->SelectionChanged();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FPages);
  resize(640, 400);

  connect(FCurveList, &QTreeWidget::itemSelectionChanged, this, &TChartMainForm::SelectionChanged);
  // A double click follows the state of the Show button, so it does nothing when showing is not on
  // offer.
  connect(FCurveList, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (btnShowChart->isEnabled()) ShowChart();
  });
  connect(btnNewChart, &QPushButton::clicked, this, &TChartMainForm::NewChart);
  connect(btnShowChart, &QPushButton::clicked, this, &TChartMainForm::ShowChart);
  connect(btnDeleteChart, &QPushButton::clicked, this, &TChartMainForm::DeleteChart);
  connect(btnCopyChart, &QPushButton::clicked, this, &TChartMainForm::CopyChart);
  connect(btnChartClose, &QPushButton::clicked, this, &QDialog::close);
  // Needs the frames, the buttons and the preview label, because it ends in SelectionChanged and
  // also calls SetCurvePointSearchFunc; it therefore comes after all of them are created.
  UpdateProject(project);
  runtime::gui::RestoreFormPlacement(*this, "TChartMainForm");
}

// The child widgets are deleted later, by the base class destructor, so the header can still be
// read here.
TChartMainForm::~TChartMainForm() {
  StoreChartListColumns(*FCurveList->header());
  runtime::gui::SaveFormPlacement(*this, "TChartMainForm");
}

void TChartMainForm::UpdateProject(ICurvesProject* project) {
  FPreview->clear();
  // Set before FillChartList runs, since Manager() reads the charts through FProject.
  FProject = project;
  // indexOf gives -1 while the page is not a tab. removeTab takes the page out without deleting
  // it, so the same tsCharts can be inserted again for a later project.
  const int index = FPages->indexOf(tsCharts);
  if (OffersCharts(project) && index < 0) FPages->insertTab(0, tsCharts, ManagerText("Charts"));
  if (!OffersCharts(project) && index >= 0) FPages->removeTab(index);
  if (FFrameCurvePoints != nullptr) {
    FFrameCurvePoints->UpdateProject(project);
    FrameCurveSelectPoints->UpdateProject(project);
    // Takes the "Select points" page away with the old search. A caller with a search for the new
    // project must set it after UpdateProject, not before.
    SetCurvePointSearchFunc(nullptr);
    FPages->setCurrentWidget(OffersCharts(project) ? tsCharts : tsPoints);
  }
  FillChartList();
  SelectFirst();
}

void TChartMainForm::FillChartList() {
  // Keeps itemSelectionChanged from calling SelectionChanged while the rows are being replaced;
  // the call at the end does it once for the finished list.
  const QSignalBlocker quiet(FCurveList);
  FCurveList->clear();
  TCurvesManager* manager = Manager();
  if (manager != nullptr) {
    TGraphList& charts = manager->GraphList();
    for (int i = 0; i < charts.Count(); ++i) {
      const TGraph& graph = charts.GetGraph(i);
      // Charts that are not on disk get no row, so row numbers and chart indices can differ: with
      // charts 0 and 2 saved and 1 not, rows 0 and 1 carry the indices 0 and 2.
      if (!graph.OnDisk()) continue;
      auto* item =
          new QTreeWidgetItem(FCurveList, {Plain(graph.SettingsStrings.ChartTitle), Plain(graph.SettingsStrings.XLabel),
                                           Plain(graph.SettingsStrings.YLabel)});
      item->setData(0, Qt::UserRole, i);
    }
  }
  // Nothing is selected after the refill, so this sets FActiveGraph to -1 and disables the
  // buttons. A caller that wants a selection must make one afterwards.
  SelectionChanged();
}

void TChartMainForm::SelectFirst() {
  if (FCurveList->topLevelItemCount() > 0) FCurveList->setCurrentItem(FCurveList->topLevelItem(0));
  SelectionChanged();
}

void TChartMainForm::SelectionChanged() {
  // Switched off first and on again only at the end, so the early return leaves them disabled.
  for (QPushButton* button : {btnShowChart, btnDeleteChart, btnCopyChart}) button->setEnabled(false);
  const QList<QTreeWidgetItem*> selected = FCurveList->selectedItems();
  TCurvesManager* manager = Manager();
  if (selected.isEmpty() || manager == nullptr) {
    FActiveGraph = -1;
    FPreview->clear();
    return;
  }
  // The index is used without a range check; it holds only as long as the graph list is unchanged
  // since the last FillChartList.
  FActiveGraph = selected.front()->data(0, Qt::UserRole).toInt();
  const std::vector<std::uint8_t>& bytes = manager->GraphList().GetGraph(FActiveGraph).Preview();
  QPixmap picture;
  // A chart without a stored preview, or with bytes that QPixmap can't read, shows an empty
  // preview but can still be shown, copied and deleted.
  if (!bytes.empty() && picture.loadFromData(bytes.data(), static_cast<uint>(bytes.size())))
    FPreview->setPixmap(picture.scaled(FPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else
    FPreview->clear();
  for (QPushButton* button : {btnShowChart, btnDeleteChart, btnCopyChart}) button->setEnabled(true);
}

void TChartMainForm::NewChart() {
  TCurvesManager* manager = Manager();
  if (manager == nullptr) return;
  hide();
  // A new chart in a view of its own; a cancelled wizard takes both away.
  TGraphList& charts = manager->GraphList();
  // The new chart is the last one in the list, hence Count() - 1 in the next call. The reference
  // is kept to recognise the chart again after the wizard.
  TGraph& graph = charts.AddNewGraph();
  manager->ShowChart(charts.Count() - 1);
  TCurveDataContainer* container = manager->CurveDataContainerLoader(cdlmCurrent, "");
  // Without a container the wizard is not opened at all, and the new chart is removed as if the
  // wizard had been cancelled. The curve number passed is one past the existing curves, so 1 for a
  // chart that has none.
  const bool made = container != nullptr && ShowCurveGeneration(parentWidget(), *container, graph, graph.NrCurves() + 1,
                                                                FProject->CurvePointObjects());
  if (!made) {
    // Looks the chart up by address, because its index may have changed while the wizard was open.
    // Going from the end, a removal does not shift the entries still to be visited.
    for (int i = charts.Count() - 1; i >= 0; --i)
      if (&charts.GetGraph(i) == &graph) manager->DeleteChart(i);
  }
  // Back once the wizard is done, the charts as they are now.
  FillChartList();
  show();
  raise();
}

void TChartMainForm::ShowChart() {
  if (TCurvesManager* manager = Manager(); manager != nullptr && FActiveGraph >= 0) manager->ShowChart(FActiveGraph);
}

void TChartMainForm::DeleteChart() {
  TCurvesManager* manager = Manager();
  if (manager == nullptr || FActiveGraph < 0) return;
  manager->DeleteChart(FActiveGraph);
  // The rows still carry the indices from before the deletion, so they are replaced before
  // SelectFirst reads one.
  FillChartList();
  SelectFirst();
}

void TChartMainForm::CopyChart() {
  TCurvesManager* manager = Manager();
  if (manager == nullptr || FActiveGraph < 0) return;
  // Kept in a local variable because FillChartList resets FActiveGraph to -1.
  const int copied = FActiveGraph;
  manager->CopyChart(copied);
  FillChartList();
  // The copy follows its original in the list.
  for (int i = 0; i < FCurveList->topLevelItemCount(); ++i)
    if (FCurveList->topLevelItem(i)->data(0, Qt::UserRole).toInt() > copied) {
      // Takes the first row with an index above the original's instead of copied + 1, as unsaved
      // charts have no row. With 2 copied and rows for 0, 2, 3 and 5, the row of 3 is selected.
      FCurveList->setCurrentItem(FCurveList->topLevelItem(i));
      break;
    }
  SelectionChanged();
}

void TChartMainForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && btnDeleteChart->isEnabled()) {
    DeleteChart();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TChartMainForm::SetCurvePointSearchFunc(TCurvePointSearchFunc search) {
  // Read before the move below, after which the content of "search" is unspecified.
  const bool offered = static_cast<bool>(search);
  FrameCurveSelectPoints->SetCurvePointSearchFunc(std::move(search));
  const int index = FPages->indexOf(FrameCurveSelectPoints);
  // The index test keeps a second call with another search from adding the page twice; the frame
  // just takes the new search.
  if (offered && index < 0) FPages->addTab(FrameCurveSelectPoints, ManagerText("Select points"));
  if (!offered && index >= 0) FPages->removeTab(index);
}

void TChartMainForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The project's selection may have changed while the window was hidden, and showing it again
  // does not emit currentChanged.
  FFrameCurvePoints->SelectionChanged();
}

}  // namespace vrk::curves::gui
