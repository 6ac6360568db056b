/*
 * Copies the display settings of one view's display manager into plain controls and writes them
 * back when Update is pressed. SetDisplayMan stores the manager and loads the controls; until
 * Update, the user's changes stay in the form. Picking another display type only changes which
 * plot type buttons are enabled. Rows and button ids are derived from flag and plot type numbers,
 * so the constructor, the loading and the writing must keep the same numbering. The callbacks
 * DoDraw and PlotTypesOfReport are optional and tested before use.
 */
#include "views/gui/display_man_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "plot/legend_data.h"
#include "plot/plot_types.h"
#include "reports/flag_manager.h"
#include "reports/flag_types.h"
#include "reports/report_information.h"
#include "runtime/gui/form_placement.h"
#include "runtime/translation.h"

namespace vrk::views::gui {

namespace {

QCheckBox* MakeCheckBox(QWidget* owner, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), owner);
  box->setObjectName(name);
  return box;
}

// Giving the list as parent appends the item and hands over its ownership, so the order of calls
// fixes the row numbers. Qt draws a check box only once a check state has been set, so the initial
// Unchecked is needed.
QListWidgetItem* CheckItem(QListWidget* list, const QString& text) {
  auto* item = new QListWidgetItem(text, list);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  return item;
}

}  // namespace

TDisplayManForm::TDisplayManForm(QWidget* owner, const reports::TReportInformationList& catalogue) : QDialog(owner) {
  setObjectName("DisplayManForm");
  setWindowTitle("DisplayManForm");
  resize(477, 674);
  clBGeometryFlag = new QListWidget(this);
  clBGeometryFlag->setObjectName("clBGeometryFlag");
  // Geometry flags count from 1 and list rows from 0, so flag n sits in row n - 1. View flags
  // start at 0 and match their rows directly. Loading and Update rely on both rules.
  for (int flag = 1; flag <= reports::kLastGeometryFlag; ++flag)
    CheckItem(clBGeometryFlag, QString::fromUtf8(reports::GeometryFlagTable(flag).Name.data(),
                                                 static_cast<int>(reports::GeometryFlagTable(flag).Name.size())));
  clbViewFlag = new QListWidget(this);
  clbViewFlag->setObjectName("clbViewFlag");
  for (int flag = 0; flag < reports::kViewFlagCount; ++flag)
    CheckItem(clbViewFlag, QString::fromStdString(reports::ViewFlagCaption(static_cast<reports::TViewFlag>(flag))));
  cbDisplayType = new QComboBox(this);
  cbDisplayType->setObjectName("cbDisplayType");
  for (int i = 0; i < catalogue.Count(); ++i) {
    const reports::TReportInformation* report = catalogue.Items(i);
    // Skipped reports make combo positions differ from catalogue positions, so each entry carries
    // its report's address instead of an index. The reports must therefore stay alive as long as
    // the form uses them.
    if (report->OutputType() != reports::otImage) continue;
    cbDisplayType->addItem(QString::fromStdString(report->DescriptionWithUnits()),
                           QVariant::fromValue(static_cast<const void*>(report)));
  }
  rgbPlotTypes = new QGroupBox("PlotTypes", this);
  rgbPlotTypes->setObjectName("rgbPlotTypes");
  PlotTypeButtons = new QButtonGroup(this);
  auto* plotTypes = new QGridLayout(rgbPlotTypes);
  for (int i = 0; i < plot::kPlotTypeCount; ++i) {
    auto* button = new QRadioButton(QString::fromStdString(plot::PlotTypeCaptions()[i]), rgbPlotTypes);
    // The button's id is the plot type's number, which lets loading and Update convert by a simple
    // cast. Buttons fill two columns row by row: i = 5 goes to row 2, column 1.
    PlotTypeButtons->addButton(button, i);
    plotTypes->addWidget(button, i / 2, i % 2);
  }
  cbZebra = MakeCheckBox(this, "cbZebra", "cbZebra");
  cbSoilTransparent = MakeCheckBox(this, "cbSoilTransparent", "Soil Transparent");
  cbContoursTransparent = MakeCheckBox(this, "cbContoursTransparent", "Contours Transparent");
  cbSmoothing = MakeCheckBox(this, "cbSmoothing", "Smoothing");
  cbDeformedRes = MakeCheckBox(this, "cbDeformedRes", "Deformed Results");
  cbScalinePos = MakeCheckBox(this, "cbScalinePos", "Postion scanline");
  cbScanLineLabels = MakeCheckBox(this, "cbScanLineLabels", "scanlineLabels");
  btnUpdate = new QPushButton("Update", this);
  btnUpdate->setObjectName("btnUpdate");
  btnUpdate->setDefault(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(clBGeometryFlag, 0, 0, 3, 1);
  layout->addWidget(clbViewFlag, 0, 1);
  layout->addWidget(cbDisplayType, 1, 1);
  layout->addWidget(rgbPlotTypes, 2, 1);
  auto* switches = new QVBoxLayout;
  for (QCheckBox* box :
       {cbZebra, cbSoilTransparent, cbContoursTransparent, cbSmoothing, cbDeformedRes, cbScalinePos, cbScanLineLabels})
    switches->addWidget(box);
  switches->addWidget(btnUpdate);
  layout->addLayout(switches, 3, 0, 1, 2);

  // Connected only after the combo box is filled, because adding the first entry already changes
  // the current index and would call the handler during construction.
  connect(cbDisplayType, &QComboBox::currentIndexChanged, this, [this] { DisplayTypeChanged(); });
  connect(btnUpdate, &QPushButton::clicked, this, [this] { UpdateClick(); });
  // Where the user left it last time.
  runtime::gui::RestoreFormPlacement(*this, "TDisplayManForm");
}

// The key must stay the same as the one the constructor restores with, or the saved placement is
// not found again.
TDisplayManForm::~TDisplayManForm() { runtime::gui::SaveFormPlacement(*this, "TDisplayManForm"); }

const reports::TReportInformation* TDisplayManForm::SelectedReport() const {
  // An empty combo box or no selection yields a null pointer, which the callers test. The type
  // asked for must be const void*, as it was stored.
  return static_cast<const reports::TReportInformation*>(cbDisplayType->currentData().value<const void*>());
}

void TDisplayManForm::SetDisplayMan(visualization::TDisplayManager* displayManager) {
  // Null is accepted: the controls then keep what they show, and Update does nothing.
  FDisplayManager = displayManager;
  LoadFromDisplayManager();
}

void TDisplayManForm::EnablePlotTypes(const visualization::TPlotTypeSet& plotTypes) {
  // button(i) is valid for each i here because the constructor gave out exactly these ids.
  for (int i = 0; i < plot::kPlotTypeCount; ++i)
    PlotTypeButtons->button(i)->setEnabled(plotTypes.contains(static_cast<plot::TPlotType>(i)));
}

void TDisplayManForm::LoadFromDisplayManager() {
  if (!FDisplayManager) return;
  // Selecting an entry would otherwise run DisplayTypeChanged and enable buttons by the report's
  // rule; while loading, they follow the manager's own set, applied further down. The block lasts
  // until the function returns.
  const QSignalBlocker blocker(cbDisplayType);
  const model::TContourType main = FDisplayManager->MainContourType();
  for (int i = 0; i < cbDisplayType->count(); ++i) {
    const auto* report =
        static_cast<const reports::TReportInformation*>(cbDisplayType->itemData(i).value<const void*>());
    // The first entry with the same contour type wins. If none matches, the selection stays as it
    // was.
    if (report->GetMainContourType() == main) {
      cbDisplayType->setCurrentIndex(i);
      break;
    }
  }
  // Without a flag manager both lists keep their present ticks, and Update likewise writes no
  // flags.
  if (const reports::TFlagManager* flags = FDisplayManager->FlagManager()) {
    for (int flag = 1; flag <= reports::kLastGeometryFlag; ++flag)
      clBGeometryFlag->item(flag - 1)->setCheckState(flags->IsGeometryFlagSet(flag) ? Qt::Checked : Qt::Unchecked);
    for (int flag = 0; flag < reports::kViewFlagCount; ++flag)
      clbViewFlag->item(flag)->setCheckState(
          flags->ViewFlags().Contains(static_cast<reports::TViewFlag>(flag)) ? Qt::Checked : Qt::Unchecked);
  }
  EnablePlotTypes(FDisplayManager->PlotTypeSet());
  // button() returns null when no button has the manager's plot type as its id; the checked button
  // then does not change.
  if (QAbstractButton* button = PlotTypeButtons->button(static_cast<int>(FDisplayManager->PlotType())))
    button->setChecked(true);
  cbZebra->setChecked(FDisplayManager->LegendData().Zebra());
  cbSoilTransparent->setChecked(FDisplayManager->SoilTransparent());
  cbContoursTransparent->setChecked(FDisplayManager->ContourTransparent());
  cbSmoothing->setChecked(FDisplayManager->UseSmoothing());
  cbDeformedRes->setChecked(FDisplayManager->DeformedResultView());
  // The box tells only whether the type is sltPosition; all other scan-line types look alike, as
  // unticked.
  cbScalinePos->setChecked(FDisplayManager->ScanLineType() == visualization::TScanLineType::sltPosition);
  cbScanLineLabels->setChecked(FDisplayManager->ScanlineLabel());
}

void TDisplayManForm::DisplayTypeChanged() {
  const reports::TReportInformation* report = SelectedReport();
  // Without the display manager kind's rule the buttons stay as they are.
  if (report && PlotTypesOfReport) EnablePlotTypes(PlotTypesOfReport(*report));
}

void TDisplayManForm::UpdateClick() {
  if (!FDisplayManager) return;
  if (reports::TFlagManager* flags = FDisplayManager->FlagManager()) {
    // Both sets start empty and replace the manager's flags as a whole, so an unticked row clears
    // its flag. Ticks in rows 0 and 2 of the geometry list give flags 1 and 3.
    reports::TGeometryFlagSet geometry;
    for (int flag = 1; flag <= reports::kLastGeometryFlag; ++flag)
      if (clBGeometryFlag->item(flag - 1)->checkState() == Qt::Checked) geometry.Include(flag);
    flags->SetGeometryFlags(geometry);
    reports::TViewFlagSet view;
    for (int flag = 0; flag < reports::kViewFlagCount; ++flag)
      if (clbViewFlag->item(flag)->checkState() == Qt::Checked) view.Include(static_cast<reports::TViewFlag>(flag));
    flags->SetViewFlags(view);
  }
  if (const reports::TReportInformation* report = SelectedReport()) {
    FDisplayManager->SetDisplayType(report);
    // The set allowed for the new report is applied together with the manager's present plot type;
    // the button chosen in the form is applied after it, so this order matters.
    if (PlotTypesOfReport) FDisplayManager->ApplyPlotTypeSet(PlotTypesOfReport(*report), FDisplayManager->PlotType());
  }
  // checkedId() is -1 when no button is checked, and the plot type is then left alone.
  if (PlotTypeButtons->checkedId() >= 0)
    FDisplayManager->SetPlotType(static_cast<plot::TPlotType>(PlotTypeButtons->checkedId()));
  FDisplayManager->LegendData().SetZebra(cbZebra->isChecked());
  FDisplayManager->SetSoilTransparent(cbSoilTransparent->isChecked());
  FDisplayManager->SetContourTransparent(cbContoursTransparent->isChecked());
  FDisplayManager->SetUseSmoothing(cbSmoothing->isChecked());
  FDisplayManager->SetDeformedResultView(cbDeformedRes->isChecked());
  FDisplayManager->SetScanlineLabel(cbScanLineLabels->isChecked());
  // An unticked box leaves the scan-line type as it is.
  if (cbScalinePos->isChecked()) FDisplayManager->SetScanLineType(visualization::TScanLineType::sltPosition);
  // Marked as changed only after all settings are written, and before the redraw, so that drawing
  // finds the complete new state.
  FDisplayManager->SetChangedDisplaySettings(true);
  if (DoDraw) DoDraw();
}

}  // namespace vrk::views::gui
