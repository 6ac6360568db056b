#include "diagnostics/gui/self_check_runner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <chrono>
#include <filesystem>

#include "runtime/multicast_event.h"
#include "runtime/translation.h"

namespace vrk::diagnostics::gui {

namespace {

QString TrRunner(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

constexpr int kSuiteRole = Qt::UserRole;
constexpr int kMethodRole = Qt::UserRole + 1;

}  // namespace

TfrmSelfCheckRunner::TfrmSelfCheckRunner(const TSelfCheckRegistry& registry, QWidget* parent)
    : QDialog(parent), FRegistry(registry) {
  setObjectName("frmSelfCheckRunner");
  setWindowTitle(TrRunner("Self-checks"));
  resize(640, 520);
  auto* layout = new QVBoxLayout(this);
  FTree = new QTreeWidget(this);
  FTree->setObjectName("SelfChecks");
  FTree->setColumnCount(2);
  FTree->setHeaderLabels({TrRunner("Check"), TrRunner("Result")});
  FTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  const std::vector<TSelfCheckSuite>& suites = registry.Suites();
  for (int s = 0; s < static_cast<int>(suites.size()); ++s) {
    auto* suiteItem = new QTreeWidgetItem(FTree, {QString::fromStdString(suites[s].FullName())});
    suiteItem->setFlags(suiteItem->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    suiteItem->setCheckState(0, Qt::Unchecked);
    for (int m = 0; m < static_cast<int>(suites[s].Methods.size()); ++m) {
      auto* item = new QTreeWidgetItem(suiteItem, {QString::fromStdString(suites[s].Methods[m].Name)});
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(0, Qt::Unchecked);
      item->setData(0, kSuiteRole, s);
      item->setData(0, kMethodRole, m);
    }
  }
  FTree->expandAll();
  layout->addWidget(FTree, 3);

  FCounts = new QLabel(this);
  FCounts->setObjectName("Counts");
  layout->addWidget(FCounts);
  FFailures = new QPlainTextEdit(this);
  FFailures->setObjectName("Failures");
  FFailures->setReadOnly(true);
  layout->addWidget(FFailures, 1);

  auto* buttons = new QHBoxLayout;
  auto* all = new QPushButton(TrRunner("Select &all"), this);
  auto* none = new QPushButton(TrRunner("Select &none"), this);
  FRunButton = new QPushButton(TrRunner("&Run"), this);
  FRunButton->setObjectName("RunButton");
  auto* close = new QPushButton(TrRunner("&Close"), this);
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addStretch();
  buttons->addWidget(FRunButton);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(all, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { SelectAll(false); });
  connect(FRunButton, &QPushButton::clicked, this, [this] { RunSelected(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  ShowCounts(registry.MethodCount());
}

void TfrmSelfCheckRunner::SelectAll(bool checked) {
  for (int i = 0; i < FTree->topLevelItemCount(); ++i)
    FTree->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

QTreeWidgetItem* TfrmSelfCheckRunner::MethodItem(int suite, int method) const {
  QTreeWidgetItem* suiteItem = FTree->topLevelItem(suite);
  return suiteItem != nullptr ? suiteItem->child(method) : nullptr;
}

void TfrmSelfCheckRunner::ShowCounts(int total) {
  FCounts->setText(
      TrRunner("Runs: %1/%2    Passed: %3    Failures: %4").arg(FRun).arg(total).arg(FPassed).arg(FRun - FPassed));
}

int TfrmSelfCheckRunner::RunSelected() {
  std::vector<TSelfCheckSelection> selection;
  for (int s = 0; s < FTree->topLevelItemCount(); ++s) {
    QTreeWidgetItem* suiteItem = FTree->topLevelItem(s);
    for (int m = 0; m < suiteItem->childCount(); ++m) {
      QTreeWidgetItem* item = suiteItem->child(m);
      item->setText(1, {});
      if (item->checkState(0) == Qt::Checked) selection.push_back({s, m});
    }
  }
  FRun = 0;
  FPassed = 0;
  FFailures->clear();
  FFailureLines.clear();
  const int total = static_cast<int>(selection.size());
  ShowCounts(total);
  std::size_t next = 0;
  RunSelfChecks(FRegistry, selection, [&](const TSelfCheckResult& result) {
    const TSelfCheckSelection& chosen = selection[next++];
    ++FRun;
    if (result.Passed) ++FPassed;
    if (QTreeWidgetItem* item = MethodItem(chosen.Suite, chosen.Method)) {
      item->setText(1, result.Passed ? TrRunner("passed") : TrRunner("failed"));
      item->setForeground(1, result.Passed ? QColor(0, 128, 0) : QColor(192, 0, 0));
    }
    if (!result.Passed) {
      FFailureLines.push_back(result.Suite + "." + result.Method + ": " + result.Message);
      FFailures->appendPlainText(QString::fromStdString(FFailureLines.back()));
    }
    ShowCounts(total);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  return FRun - FPassed;
}

TSelfCheckRunOutcome RunTestSuiteInRunner(const TSelfCheckRegistry& registry, const std::string& folder,
                                          const std::string& version) {
  const auto started = std::chrono::steady_clock::now();
  TSelfCheckRunOutcome outcome;
  {
    TfrmSelfCheckRunner runner(registry);
    runner.show();
    runner.SelectAll(true);
    outcome.Failed = runner.RunSelected();
    outcome.Failures = runner.Failures();
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::vector<std::string>& lines = SelfCheckResultsList();
  lines.insert(lines.begin(), SelfCheckSummaryLine(outcome.Failed, elapsed));
  std::vector<std::string> usage;
  runtime::TMulticastEventManager::DetectImproperUsage(usage);
  lines.insert(lines.end(), usage.begin(), usage.end());
  const std::string path = (std::filesystem::path(folder) / SelfCheckResultsFileName(version)).string();
  outcome.ExitCode = SelfCheckExitCode(outcome.Failed);
  if (WriteSelfCheckResults(path, lines, outcome.Error)) {
    outcome.ResultsFile = path;
  } else if (outcome.ExitCode == 0) {
    outcome.ExitCode = 1;
  }
  return outcome;
}

}  // namespace vrk::diagnostics::gui
