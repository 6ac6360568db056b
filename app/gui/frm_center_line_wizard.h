#pragma once
// "Automatic center lines wizard": the non-modal window of the automatic
// centre-line tool. Its pages, reached through a strip of tabs:
//   "Criteria"      which materials (each checks and enables its soil
//                   clusters) and, with "Specify clusters", which of those
//                   clusters the detection keeps to;
//   "Symmetry"      which boundary planes of the model are symmetry planes
//                   (3D volumes only);
//   "Center lines"  the project's automatic centre lines with a check box
//                   each for their visibility (TCenterLinesModelExplorer).
// The wizard runs nothing itself: Detect (the default button) raises
// OnAccept, then shows the "Center lines" page; Close, Escape and the title
// bar's close raise OnClose. The window is not modal, and neither hides nor
// goes by itself: the tool that owns it decides what follows.
//
// The choices live in the controls until CriteriaObject() writes them into
// the criteria object set with SetCriteriaObject. The lists name materials
// and clusters by their unique ID and cluster number, never by a pointer,
// so they stay valid across step changes. Main thread only.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "app/center_line_wizard_strategy.h"
#include "objectmodel/unique_id.h"

namespace vrk::results {
class TBaseCrossSection;
class TCenterLineCriteriaObject;
}  // namespace vrk::results

namespace vrk::views::gui {
class TCenterLinesModelExplorer;
class TFrmVisualization;
}  // namespace vrk::views::gui

namespace vrk::app {
class TOutputProjectManager;
class TframeCustomTabs;
}  // namespace vrk::app

namespace vrk::app::gui {

// The "Criteria" page. The project must outlive the page.
class TFraMaterialClusterSelection : public QWidget {
  Q_OBJECT

 public:
  TFraMaterialClusterSelection(QWidget* parent, TOutputProjectManager& project);

  // Stores the object (not owned) and fills both lists: the data model's
  // materials unchecked, the project's soil clusters unchecked and
  // disabled (with a cross section set, only those its plane cuts).
  void SetCriteriaObject(results::TCenterLineCriteriaObject* value);
  // The section (not owned; null for none) whose cut clusters alone are
  // offered; set it before the criteria object.
  void SetCrossSection(const results::TBaseCrossSection* value) { FCrossSection = value; }
  const results::TBaseCrossSection* CrossSection() const { return FCrossSection; }
  // Writes the choice into the criteria object and returns it: the
  // checked clusters (none unless "Specify clusters" is checked), then the
  // checked materials, each in list order. Without one set it raises
  // std::logic_error "criteria object is not assigned".
  results::TCenterLineCriteriaObject& GetCriteriaObject();
  // Ctrl+A: selects every material while the material list has the focus,
  // else every cluster while "Specify clusters" is checked.
  void SelectAllClusters();
  // The material or cluster behind a list entry.
  static objectmodel::TUniqueID MaterialIDOf(const QListWidgetItem& item);
  static int ClusterIDOf(const QListWidgetItem& item);

  QLabel* lblSelectMaterials;
  QListWidget* clbMaterials;
  QSplitter* Splitter1;
  QCheckBox* chkSpecifyClusters;
  QListWidget* clbClusters;

 protected:
  // Space in either list toggles every other enabled, selected entry; the
  // focused one the list toggles itself.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillMaterials();
  void FillClusters();
  // Every material's check state onto its clusters.
  void ApplyMaterialsToClusters();

  TOutputProjectManager& FProject;
  results::TCenterLineCriteriaObject* FCriteria = nullptr;
  const results::TBaseCrossSection* FCrossSection = nullptr;
  // Cluster number to the unique ID of its material.
  std::map<int, objectmodel::TUniqueID> FClusterMaterials;
  bool FFilling = false;
};

// The "Symmetry" page: one check box per boundary plane, each with a label
// that toggles it. The boxes start unchecked; each sets its flag of the
// criteria object (not owned) when clicked.
class TFraSymmetryAxesSelection : public QWidget {
  Q_OBJECT

 public:
  explicit TFraSymmetryAxesSelection(QWidget* parent);
  void SetCriteriaObject(results::TCenterLineCriteriaObject* value) { FCriteriaObject = value; }

  QLabel* Label1;
  QCheckBox* cbXMin;
  QCheckBox* cbXMax;
  QCheckBox* cbYMin;
  QCheckBox* cbYMax;
  QLabel* lblXMin;
  QLabel* lblXMax;
  QLabel* lblYMin;
  QLabel* lblYMax;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  results::TCenterLineCriteriaObject* FCriteriaObject = nullptr;
};

class TFrmCenterLineWizard : public QDialog {
  Q_OBJECT

 public:
  // "strategyType" a TCenterLineWizardStrategyType (anything else raises
  // CreateCenterLineWizardStrategy's error). The project must keep its
  // centre lines (else std::runtime_error) and outlive the window.
  TFrmCenterLineWizard(QWidget* owner, TOutputProjectManager& project, int strategyType);
  ~TFrmCenterLineWizard() override;

  std::function<void()> OnClose;
  std::function<void()> OnAccept;

  const TCenterLineWizardStrategy& WizardStrategy() const { return *FStrategy; }
  // Handed to the criteria page, then the symmetry page.
  void SetCriteriaObject(results::TCenterLineCriteriaObject* value);
  // The criteria page's (see TFraMaterialClusterSelection).
  void SetCrossSection(const results::TBaseCrossSection* value) { CriteriaPage->SetCrossSection(value); }
  const results::TBaseCrossSection* CrossSection() const { return CriteriaPage->CrossSection(); }
  // The criteria page's choices written into the object (see
  // TFraMaterialClusterSelection::GetCriteriaObject).
  results::TCenterLineCriteriaObject& CriteriaObject();
  // Hides the page of the active tab, shows that of "tabIndex" and makes
  // it the active tab.
  void SetActiveTab(int tabIndex);
  int CenterLinesTab() const { return FCenterLinesTab; }
  QWidget* PageOfTab(int tabIndex) const;

  TframeCustomTabs* frCustomTabs;
  QWidget* pnlTabsContainer;
  QToolBar* tbDefault;
  QAction* actOpen;
  QAction* actSave;
  QAction* actSelectAll;
  QPushButton* btnDetect;
  QPushButton* btnClose;
  TFraMaterialClusterSelection* CriteriaPage;
  TFraSymmetryAxesSelection* SymmetryPage = nullptr;  // null without symmetry planes
  views::gui::TCenterLinesModelExplorer* CenterLinesPage;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Escape: as Close.
  void reject() override;

 private:
  int AddPage(const char* caption, const QColor& color, QWidget* page);

  std::unique_ptr<TCenterLineWizardStrategy> FStrategy;
  std::map<int, QWidget*> FTabsIndicesMapping;
  int FCenterLinesTab = -1;
};

// Gives the window's automatic centre-line tool its wizard: made on the
// tool's first activation (the strategy of the view's kind, with a
// criteria object of its own), shown while the tool is active. Detect
// runs the tool's commands through the project's interpreter
// (DetectCenterLines) and draws the view anew; without a material chosen
// it says so and runs nothing. Close finishes the tool.
// The windows of structural forces in volume plates and piles, and that of
// a free cross section, whose wizard offers only the soil clusters its
// plane cuts and detects the lines in that plane. Nothing for any other
// window, or one without the tool. The project must outlive the window.
void AttachCenterLineWizard(views::gui::TFrmVisualization& form, TOutputProjectManager& project);
// The wizard attached to the window; null before the tool was first
// activated.
TFrmCenterLineWizard* CenterLineWizardOf(views::gui::TFrmVisualization& form);

}  // namespace vrk::app::gui
