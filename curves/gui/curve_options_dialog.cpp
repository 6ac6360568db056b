/*
 * Lets the user edit a graph's settings and those of its curves, with one tab for the chart and
 * one per curve. FillTabs makes working copies in FbkuCurves; ShowPage loads a page's widgets, and
 * LeavePage stores them, the chart page in the graph, a curve page in its copy. ApplySettings
 * copies the working copies back into the graph, then renews time steps and graph type. Adding,
 * deleting and moving change the graph at once, so tabs, copies and graph curves must keep one
 * order: tab 0 is the chart, tab n belongs to curve n - 1.
 */
#include "curves/gui/curve_options_dialog.h"

#include "curves/gui/cs_curves_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "curves/charts/curve_phase_selection.h"
#include "curves/gui/phase_dialogs.h"
#include "reports/rich_text_conversions.h"
#include "runtime/gui/form_placement.h"
#include "runtime/message_box.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"

namespace vrk::curves::gui {

namespace {

// Translates at the moment of the call. The captions are set once while the pages are built, so a
// later change of language does not reach an open dialog.
QString OptionsText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// Returns the widget with its own type, so that it can be created, named and stored in a typed
// member in one expression. Ownership stays with the parent passed to the widget's constructor;
// nothing here is deleted by hand.
template <typename T>
T* NamedOption(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// The order of the items matters: the pages cast the current index to an enumeration and back, so
// an item inserted or moved here changes the meaning of stored settings.
QComboBox* OptionsCombo(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
  auto* box = NamedOption(new QComboBox(parent), name);
  for (const char* item : items) box->addItem(OptionsText(item));
  return box;
}

// The range also limits what is stored: a spin box clamps setValue, so a line width of 12 in a box
// of 1 to 10 shows as 10, and StoreCurvePage then writes 10 into the working copy.
QSpinBox* OptionsSpin(QWidget* parent, const char* name, int low, int high) {
  auto* box = NamedOption(new QSpinBox(parent), name);
  box->setRange(low, high);
  return box;
}

// The clipboard holds a curve: two lines or more, the first with two
// tab-separated fields or more.
bool OptionsClipboardHoldsCurve() {
  // Empty lines are dropped before counting, so a trailing line break does not count as a second
  // line. A text of one data row followed by blank lines therefore does not qualify.
  const QStringList lines =
      QGuiApplication::clipboard()->text().split(QRegularExpression("\r\n|\n|\r"), Qt::SkipEmptyParts);
  // Only the shape of the first line is tested. Empty fields count here, so a line that starts
  // with a tab and then holds 5 has two fields.
  return lines.size() >= 2 && lines.front().split('\t').size() >= 2;
}

// Counterpart of ScaleValue: both use the dot forms of the number functions, so that a limit shown
// in an edit can be read back from it.
QString ScaleText(double value) { return QString::fromStdString(runtime::FloatToStrDot(value)); }

// The edit's number; "fallback" when it holds none.
double ScaleValue(const QLineEdit* edit, double fallback) {
  // The text is trimmed first, so blanks around a number do not matter. ApplyChartPage passes the
  // present limit as the fallback, which leaves that limit as it was when the edit is empty or
  // holds no number.
  return runtime::StrToFloatDefDot(edit->text().trimmed().toStdString(), fallback);
}

// Response spectra have their own group box with the choice between rbPSA and rbDRF. The types
// gtAmplification and gtArias belong neither here nor to IsFourier and are tested by name where
// they matter.
bool IsResponseSpectrum(TGraphType type) { return type == gtPSA || type == gtDRF; }
bool IsFourier(TGraphType type) { return type == gtFourierPower || type == gtFourierAmplitude; }

}  // namespace

// Builds the widgets but no curve tabs and no working copies. FillTabs has to run before the
// dialog is shown; until then there is nothing for the pages to work on.
TfrmCurveOpt::TfrmCurveOpt(QWidget* parent, TGraph& graph, TGetScaleFunc onGetScale, TFocusMode focusMode)
    : QDialog(parent), FGraph(graph), FOnGetScale(std::move(onGetScale)), FFocusMode(focusMode) {
  setObjectName("frmCurveOpt");
  setWindowTitle(OptionsText("Settings"));
  auto* layout = new QVBoxLayout(this);
  FCurveTab = NamedOption(new QTabBar(this), "CurveTab");
  FCurveTab->setExpanding(false);
  layout->addWidget(FCurveTab);
  FPages = new QStackedWidget(this);
  pnlChart = NamedOption(new QWidget(FPages), "pnlChart");
  pnlCurve = NamedOption(new QWidget(FPages), "pnlCurve");
  FPages->addWidget(pnlChart);
  FPages->addWidget(pnlCurve);
  layout->addWidget(FPages, 1);
  BuildChartPage();
  BuildCurvePage();
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  btOk = NamedOption(new QPushButton(OptionsText("OK"), this), "btOk");
  btCancel = NamedOption(new QPushButton(OptionsText("Cancel"), this), "btCancel");
  btApply = NamedOption(new QPushButton(OptionsText("Apply"), this), "btApply");
  btOk->setDefault(true);
  for (QPushButton* button : {btOk, btCancel, btApply}) bottom->addWidget(button);
  layout->addLayout(bottom);
  // The settings are applied before accept closes the dialog, because the values are still only in
  // the widgets and the working copies. Cancel drops the copies, but what has already been written
  // to the graph stays there.
  connect(btOk, &QPushButton::clicked, this, [this] {
    ApplySettings();
    accept();
  });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btApply, &QPushButton::clicked, this, &TfrmCurveOpt::ApplySettings);
  // The signal carries only the new index, so FShownTab tells which page is being left.
  // FChangingTabs silences the handler while code adds, removes or selects tabs; otherwise the
  // widgets of one curve could be stored into the copy of another. A negative index means that no
  // tab is current.
  connect(FCurveTab, &QTabBar::currentChanged, this, [this](int tab) {
    if (FChangingTabs || tab < 0) return;
    // This must come before ShowPage, which refills the widgets and would overwrite the edits.
    // ApplyChartPage also asks isVisibleTo, which answers as intended only while the chart page is
    // still the current one of the stack.
    LeavePage(FShownTab);
    ShowPage(tab);
  });
  runtime::gui::RestoreFormPlacement(*this, "TfrmCurveOpt");
}

// Saved on destruction, so the placement is kept whichever button closed the dialog. The name must
// match the one given to RestoreFormPlacement.
TfrmCurveOpt::~TfrmCurveOpt() { runtime::gui::SaveFormPlacement(*this, "TfrmCurveOpt"); }

void TfrmCurveOpt::BuildChartPage() {
  auto* grid = new QGridLayout(pnlChart);
  // Builds the same group for either axis. The members are passed as references to pointers, so
  // the call fills them in; the prefix makes the object names, for instance "X" gives edXTitle,
  // ckXLog and edXMinimumScale.
  const auto axisGroup = [this](const char* name, const char* caption, QLineEdit*& title, QCheckBox*& log,
                                QRadioButton*& automatic, QRadioButton*& manual, QLineEdit*& minimum,
                                QLineEdit*& maximum, const char* prefix) {
    auto* group = NamedOption(new QGroupBox(OptionsText(caption), pnlChart), name);
    auto* form = new QFormLayout(group);
    const std::string p(prefix);
    title = NamedOption(new QLineEdit(group), ("ed" + p + "Title").c_str());
    form->addRow(OptionsText("Title"), title);
    log = NamedOption(new QCheckBox(OptionsText("Logarithmic"), group), ("ck" + p + "Log").c_str());
    form->addRow(log);
    // Qt makes radio buttons with one parent exclusive among themselves. Each axis has its own
    // group box as parent, so the scaling of x and that of y are chosen independently.
    automatic = NamedOption(new QRadioButton(OptionsText("Automatic"), group), ("rd" + p + "Automatic").c_str());
    manual = NamedOption(new QRadioButton(OptionsText("Manual"), group), ("rd" + p + "Manual").c_str());
    auto* scaling = new QHBoxLayout;
    scaling->addWidget(automatic);
    scaling->addWidget(manual);
    form->addRow(OptionsText("Scaling"), scaling);
    minimum = NamedOption(new QLineEdit(group), ("ed" + p + "MinimumScale").c_str());
    maximum = NamedOption(new QLineEdit(group), ("ed" + p + "MaximumScale").c_str());
    form->addRow(OptionsText("Minimum"), minimum);
    form->addRow(OptionsText("Maximum"), maximum);
    // The handler compares with members that are set only when both axis groups exist. That works
    // because it runs on a click, long after the build, and captures the button itself by value.
    for (QRadioButton* button : {automatic, manual})
      connect(button, &QRadioButton::clicked, this, [this, button] {
        // A click on a scaling button shows the chart's range in its edits.
        const bool x = button == rdXAutomatic || button == rdXManual;
        if (x) {
          edXMinimumScale->setText(ScaleText(FGraph.SettingsFlags.XMin));
          edXMaximumScale->setText(ScaleText(FGraph.SettingsFlags.XMax));
        } else {
          edYMinimumScale->setText(ScaleText(FGraph.SettingsFlags.YMin));
          edYMaximumScale->setText(ScaleText(FGraph.SettingsFlags.YMax));
        }
        // Needed after the click because the limit edits are enabled only under manual scaling. A
        // click on either button also replaces what was typed in the limits of that axis with the
        // stored range.
        CheckState();
      });
    return group;
  };
  grid->addWidget(
      axisGroup("gbXAxis", "X-Axis", edXTitle, ckXLog, rdXAutomatic, rdXManual, edXMinimumScale, edXMaximumScale, "X"),
      0, 0);
  grid->addWidget(
      axisGroup("gbYAxis", "Y-Axis", edYTitle, ckYLog, rdYAutomatic, rdYManual, edYMinimumScale, edYMaximumScale, "Y"),
      0, 1);

  auto* gridGroup = NamedOption(new QGroupBox(OptionsText("Grid"), pnlChart), "gbGrid");
  auto* gridForm = new QFormLayout(gridGroup);
  ckShowHorGrid = NamedOption(new QCheckBox(OptionsText("Horizontal grid"), gridGroup), "ckShowHorGrid");
  ckShowVerGrid = NamedOption(new QCheckBox(OptionsText("Vertical grid"), gridGroup), "ckShowVerGrid");
  cbGridStyle = OptionsCombo(gridGroup, "cbGridStyle", {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear"});
  // A plain button serves as the colour field: SetColourButton keeps the value in a property and
  // shows it as background, and the dialog for choosing it is connected at the end of
  // BuildCurvePage.
  cbGridColor = NamedOption(new QPushButton(gridGroup), "cbGridColor");
  gridForm->addRow(ckShowHorGrid);
  gridForm->addRow(ckShowVerGrid);
  gridForm->addRow(OptionsText("Style"), cbGridStyle);
  gridForm->addRow(OptionsText("Colour"), cbGridColor);
  for (QCheckBox* box : {ckShowHorGrid, ckShowVerGrid})
    connect(box, &QCheckBox::clicked, this, [this] { CheckState(); });
  grid->addWidget(gridGroup, 1, 0);

  auto* other = NamedOption(new QGroupBox(OptionsText("Other"), pnlChart), "gbOther");
  auto* otherForm = new QFormLayout(other);
  edGraphTitle = NamedOption(new QLineEdit(other), "edGraphTitle");
  otherForm->addRow(OptionsText("Chart name"), edGraphTitle);
  ckOrthonormal = NamedOption(new QCheckBox(OptionsText("Orthonormal axes"), other), "ckOrthonormal");
  ckExchangeAxes = NamedOption(new QCheckBox(OptionsText("Exchange axes"), other), "ckExchangeAxes");
  ckFlipHor = NamedOption(new QCheckBox(OptionsText("Flip horizontal"), other), "ckFlipHor");
  ckFlipVer = NamedOption(new QCheckBox(OptionsText("Flip vertical"), other), "ckFlipVer");
  for (QCheckBox* box : {ckOrthonormal, ckExchangeAxes, ckFlipHor, ckFlipVer}) otherForm->addRow(box);
  grid->addWidget(other, 1, 1);

  gbDynamics = NamedOption(new QGroupBox(OptionsText("Dynamics"), pnlChart), "gbDynamics");
  auto* dynamics = new QVBoxLayout(gbDynamics);
  lblNoSpectrum = NamedOption(new QLabel(gbDynamics), "lblNoSpectrum");
  cbIsSpectrum =
      NamedOption(new QCheckBox(OptionsText("Use frequency representation (spectrum)"), gbDynamics), "cbIsSpectrum");
  cbIsOtherFrequency =
      NamedOption(new QCheckBox(OptionsText("Use other frequency representation"), gbDynamics), "cbIsOtherFrequency");
  // These three share gbDynamics as parent and are therefore exclusive. rbFreq keeps its checked
  // state even while it is hidden for Fourier graphs, and cbIsOtherFrequency is derived from that
  // state.
  rbFreq = NamedOption(new QRadioButton(OptionsText("Standard frequency (Hz)"), gbDynamics), "rbFreq");
  rbRad = NamedOption(new QRadioButton(OptionsText("Angular frequency (rad/s)"), gbDynamics), "rbRad");
  rbPeriod = NamedOption(new QRadioButton(OptionsText("Wave period (s)"), gbDynamics), "rbPeriod");
  cbAriasIntensityInPercentage = NamedOption(
      new QCheckBox(OptionsText("Show Arias intensity in percentage"), gbDynamics), "cbAriasIntensityInPercentage");
  for (QWidget* widget : std::initializer_list<QWidget*>{lblNoSpectrum, cbIsSpectrum, cbIsOtherFrequency, rbFreq, rbRad,
                                                         rbPeriod, cbAriasIntensityInPercentage})
    dynamics->addWidget(widget);
  // The clicked signal is used rather than toggled, because setChecked does not raise it.
  // ArrangeChartPage can thus set the boxes without running handlers that change the graph.
  connect(cbIsSpectrum, &QCheckBox::clicked, this, &TfrmCurveOpt::IsSpectrumClicked);
  connect(cbIsOtherFrequency, &QCheckBox::clicked, this, &TfrmCurveOpt::OtherFrequencyClicked);
  for (QRadioButton* button : {rbFreq, rbRad, rbPeriod})
    connect(button, &QRadioButton::clicked, this, &TfrmCurveOpt::FrequencyClicked);
  connect(cbAriasIntensityInPercentage, &QCheckBox::clicked, this, [this](bool checked) {
    // The title the new state would give; the chart takes the state when
    // the page is applied.
    const bool before = FGraph.SettingsFlags.IsAriasCurveInPercentage;
    // The flag is switched only while the description is fetched, since
    // GetAxesDescriptionWithUnits takes no argument for it, and is put back afterwards. Only the
    // title edit changes here.
    FGraph.SettingsFlags.IsAriasCurveInPercentage = checked;
    edYTitle->setText(QString::fromStdString(reports::ReplaceSymbolMarkup(FGraph.GetAxesDescriptionWithUnits(YAxis))));
    FGraph.SettingsFlags.IsAriasCurveInPercentage = before;
  });
  grid->addWidget(gbDynamics, 2, 0, 1, 2);

  gbPSAorDRT = NamedOption(new QGroupBox(OptionsText("Dynamics"), pnlChart), "gbPSAorDRT");
  auto* psa = new QVBoxLayout(gbPSAorDRT);
  rbPSA = NamedOption(new QRadioButton(OptionsText("PSA response spectrum"), gbPSAorDRT), "rbPSA");
  rbDRF = NamedOption(new QRadioButton(OptionsText("Relative displacement response spectrum"), gbPSAorDRT), "rbDRF");
  psa->addWidget(rbPSA);
  psa->addWidget(rbDRF);
  for (QRadioButton* button : {rbPSA, rbDRF})
    connect(button, &QRadioButton::clicked, this, &TfrmCurveOpt::PSAorDRFClicked);
  // This group lies below gbDynamics, and ArrangeChartPage shows at most one of the two: response
  // spectra use this one, and the other is left hidden for them.
  grid->addWidget(gbPSAorDRT, 3, 0, 1, 2);
  TCsCurveGraphState* crossSection = FGraph.CsCurveGraphState();
  if (FGraph.GraphType() == gtCrossSectionCurves && crossSection != nullptr) {
    // Remembers the mode found on opening, as the frame works directly on the graph. The handler
    // of rejected below sets it back, which also covers Escape and closing the window, since
    // QDialog turns both into a reject.
    FLineVariableBefore = crossSection->LineVariableMode();
    auto* frame = new TfrCrossSectionCurves(pnlChart, nullptr, &FGraph, &FStepSelectionProperties, {});
    frame->setObjectName("frCrossSectionCurves");
    // The button stays hidden until OfferCrossSectionSteps supplies something to call; the frame
    // is created here with an empty callback.
    frame->SelectStepsButton()->setVisible(false);
    FCrossSectionFrame = frame;
    grid->addWidget(frame, 4, 0, 1, 2);
    connect(frame->LineVariableBox(), &QComboBox::currentIndexChanged, this, [this] {
      edXTitle->setText(
          QString::fromStdString(reports::ReplaceSymbolMarkup(FGraph.GetAxesDescriptionWithUnits(XAxis))));
    });
    connect(this, &QDialog::rejected, this, [this] {
      // The state is asked for again instead of capturing the pointer from the build, so a graph
      // that no longer has one is simply left alone.
      if (TCsCurveGraphState* state = FGraph.CsCurveGraphState()) state->SetLineVariableMode(FLineVariableBefore);
    });
  }
  grid->setRowStretch(5, 1);
}

void TfrmCurveOpt::BuildCurvePage() {
  auto* layout = new QGridLayout(pnlCurve);
  btAddCurve = NamedOption(new QPushButton(OptionsText("&Add curve"), pnlCurve), "btAddCurve");
  auto* addMenu = NamedOption(new QMenu(btAddCurve), "mnuAddCurve");
  QAction* fromCurrent = addMenu->addAction(OptionsText("From current project..."));
  fromCurrent->setObjectName("mnuAddFromCurrent");
  connect(fromCurrent, &QAction::triggered, this, &TfrmCurveOpt::AddCurveFromCurrentProject);
  QAction* fromAnother = addMenu->addAction(OptionsText("From another project (pre-calc)..."));
  fromAnother->setObjectName("mnuAddFromAnother");
  connect(fromAnother, &QAction::triggered, this, [this] { AddCurveFromAnotherProject(false); });
  QAction* fromAnotherAll = addMenu->addAction(OptionsText("From another project (all)..."));
  fromAnotherAll->setObjectName("mnuAddFromAnotherAll");
  connect(fromAnotherAll, &QAction::triggered, this, [this] { AddCurveFromAnotherProject(true); });
  QAction* fromClipboard = addMenu->addAction(OptionsText("From clipboard"));
  fromClipboard->setObjectName("mnuFromClipboard");
  // The entries are decided each time the menu opens, not while it is built: the handlers are
  // members that may be assigned after construction, and the clipboard can change while the dialog
  // is open. Without a handler an entry is hidden, whereas the clipboard entry is only disabled.
  connect(addMenu, &QMenu::aboutToShow, this, [this, fromCurrent, fromAnother, fromAnotherAll, fromClipboard] {
    fromCurrent->setVisible(static_cast<bool>(OnAddFromCurrentProject));
    fromAnother->setVisible(static_cast<bool>(OnAddFromAnotherProject));
    fromAnotherAll->setVisible(static_cast<bool>(OnAddFromAnotherProject));
    fromClipboard->setEnabled(OptionsClipboardHoldsCurve());
  });
  connect(fromClipboard, &QAction::triggered, this, &TfrmCurveOpt::AddCurveFromClipboard);
  btAddCurve->setMenu(addMenu);
  layout->addWidget(btAddCurve, 0, 0);

  auto* title = NamedOption(new QGroupBox(OptionsText("Title"), pnlCurve), "gbTitle");
  auto* titleForm = new QFormLayout(title);
  edTitle = NamedOption(new QLineEdit(title), "edTitle");
  titleForm->addRow(OptionsText("Curve title"), edTitle);
  lbDatName = NamedOption(new QLabel(title), "lbDatName");
  titleForm->addRow(OptionsText("Data file location:"), lbDatName);
  layout->addWidget(title, 1, 0, 1, 2);

  auto* line = NamedOption(new QGroupBox(OptionsText("Line"), pnlCurve), "gbLine");
  auto* lineForm = new QFormLayout(line);
  cbLineStyle = OptionsCombo(line, "cbLineStyle", {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear"});
  lineForm->addRow(OptionsText("Style"), cbLineStyle);
  edLineWidth = OptionsSpin(line, "edLineWidth", 1, 10);
  edLineWidth->setSuffix(" " + OptionsText("points"));
  lineForm->addRow(OptionsText("Width"), edLineWidth);
  cbLineCol = NamedOption(new QPushButton(line), "cbLineCol");
  lineForm->addRow(OptionsText("Colour"), cbLineCol);
  ckFit = NamedOption(new QCheckBox(OptionsText("F&itting"), line), "ckFit");
  ckFit->setEnabled(false);  // it only shows whether the curve is fitted
  lineForm->addRow(ckFit);
  // The list has no entry for "no fitting", so it is shifted by one against TFittingType: index 0
  // stands for the value 1. FillCurvePage subtracts the one and StoreCurvePage adds it again.
  cbFit = OptionsCombo(line, "cbFit", {"Spline", "Linear", "Quadratic", "Cubic", "Fourth order", "Fifth order"});
  lineForm->addRow(OptionsText("Type"), cbFit);
  layout->addWidget(line, 2, 0);

  auto* markers = NamedOption(new QGroupBox(OptionsText("Markers"), pnlCurve), "gbMarkers");
  auto* markerForm = new QFormLayout(markers);
  ckMarkers = NamedOption(new QCheckBox(OptionsText("&Markers"), markers), "ckMarkers");
  markerForm->addRow(ckMarkers);
  cbMarkerStyle = OptionsCombo(markers, "cbMarkerStyle", {"Square", "Circle", "Diamond", "Cross"});
  markerForm->addRow(OptionsText("Style"), cbMarkerStyle);
  edMarkerWidth = OptionsSpin(markers, "edMarkerWidth", 1, 20);
  edMarkerWidth->setSuffix(" " + OptionsText("points"));
  markerForm->addRow(OptionsText("Width"), edMarkerWidth);
  cbMarkerCol = NamedOption(new QPushButton(markers), "cbMarkerCol");
  markerForm->addRow(OptionsText("Colour"), cbMarkerCol);
  edPoints = OptionsSpin(markers, "edPoints", 1, 10);
  edPoints->setSuffix(" " + OptionsText("points"));
  markerForm->addRow(OptionsText("Draw every"), edPoints);
  ckMarkStartOfPhase = NamedOption(new QCheckBox(OptionsText("Mark &start of phase"), markers), "ckMarkStartOfPhase");
  markerForm->addRow(ckMarkStartOfPhase);
  // Here toggled is right, because the handler only enables and disables widgets. FillCurvePage
  // still calls it directly, as toggled is not raised when the box already has the wanted state.
  connect(ckMarkers, &QCheckBox::toggled, this, &TfrmCurveOpt::MarkersClicked);
  layout->addWidget(markers, 2, 1);

  auto* show = NamedOption(new QGroupBox(OptionsText("Show"), pnlCurve), "gbHideShow");
  auto* showLayout = new QVBoxLayout(show);
  cbShow = NamedOption(new QCheckBox(OptionsText("Show curve"), show), "cbShow");
  cbMinValue = NamedOption(new QCheckBox(OptionsText("Min Values"), show), "cbMinValue");
  cbMaxValue = NamedOption(new QCheckBox(OptionsText("Max values"), show), "cbMaxValue");
  btShow = NamedOption(new QPushButton(OptionsText("Phases..."), show), "btShow");
  showLayout->addWidget(cbShow);
  showLayout->addWidget(btShow);
  showLayout->addWidget(cbMinValue);
  showLayout->addWidget(cbMaxValue);
  // Runs for a user's click only. Hiding or showing the curve takes the boxes for minimum and
  // maximum along with it; when FillCurvePage sets cbShow, those two keep their own stored values.
  connect(cbShow, &QCheckBox::clicked, this, [this](bool checked) {
    // The copy gets the new state at once, before the page is stored. The graph's curve does not
    // change until ApplySettings.
    if (FShownTab > 0) WorkingCopy(FShownTab - 1).Visible = checked;
    btShow->setEnabled(checked && FGraph.GraphType() != gtCrossSectionCurves);
    cbMinValue->setChecked(checked);
    cbMaxValue->setChecked(checked);
  });
  connect(btShow, &QPushButton::clicked, this, &TfrmCurveOpt::ChoosePhases);
  layout->addWidget(show, 3, 0, 1, 2);

  auto* commands = new QHBoxLayout;
  btnRegenerate = NamedOption(new QPushButton(OptionsText("&Regenerate..."), pnlCurve), "btnRegenerate");
  btDelete = NamedOption(new QPushButton(OptionsText("&Delete"), pnlCurve), "btDelete");
  btnBack = NamedOption(new QPushButton(OptionsText("&<"), pnlCurve), "btnBack");
  btnNext = NamedOption(new QPushButton(OptionsText("&>"), pnlCurve), "btnNext");
  commands->addWidget(btnRegenerate);
  commands->addStretch(1);
  for (QPushButton* button : {btDelete, btnBack, btnNext}) commands->addWidget(button);
  connect(btnRegenerate, &QPushButton::clicked, this, &TfrmCurveOpt::RegenerateCurve);
  layout->addLayout(commands, 4, 0, 1, 2);
  connect(btDelete, &QPushButton::clicked, this, [this] { DeleteCurve(false); });
  connect(btnBack, &QPushButton::clicked, this, [this] { MoveCurve(-1); });
  connect(btnNext, &QPushButton::clicked, this, [this] { MoveCurve(1); });
  layout->setRowStretch(5, 1);

  for (QPushButton* button : {cbGridColor, cbLineCol, cbMarkerCol})
    connect(button, &QPushButton::clicked, this, [this, button] {
      const TColor old = ColourOf(button);
      // TColor holds red in the lowest byte, then green, then blue. 0xFF8000 therefore means red
      // 0, green 128 and blue 255, the reverse of the usual web notation.
      const QColor chosen = QColorDialog::getColor(QColor(old & 0xFF, (old >> 8) & 0xFF, (old >> 16) & 0xFF), this);
      // An invalid colour means that the choice was cancelled, and the button keeps its former
      // value.
      if (chosen.isValid())
        SetColourButton(button, static_cast<TColor>(chosen.red()) | (static_cast<TColor>(chosen.green()) << 8) |
                                    (static_cast<TColor>(chosen.blue()) << 16));
    });
}

void TfrmCurveOpt::SetColourButton(QPushButton* button, TColor colour) {
  // The property is the value that counts and the style sheet only displays it. The whole number
  // is kept, so bits above the three colour bytes survive as long as no new colour is chosen.
  button->setProperty("colour", static_cast<unsigned>(colour));
  const QColor shown(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  button->setStyleSheet(QString("background-color: %1").arg(shown.name()));
}

TColor TfrmCurveOpt::ColourOf(const QPushButton* button) const {
  // A button that never received a colour has no such property, and the conversion then yields 0,
  // which is black.
  return static_cast<TColor>(button->property("colour").toUInt());
}

// Takes the curve index counted from 0, that is, the tab minus 1. A wrong index raises
// std::out_of_range, a negative one as well, since it becomes a huge unsigned number. The
// reference outlives push_back, because the vector holds pointers, but not erase or clear.
TCurve& TfrmCurveOpt::WorkingCopy(int index) { return *FbkuCurves.at(static_cast<std::size_t>(index)); }

void TfrmCurveOpt::OfferCrossSectionSteps(
    TStepSelectionSource source, TStepSelectionProperties& properties,
    std::function<void(const model::TStepList&, TPhaseSelectionStyle)> onSelectSteps) {
  // The frame exists only when the graph was of type gtCrossSectionCurves with a state when the
  // dialog was built. For other graphs the call has no effect.
  if (FCrossSectionFrame == nullptr || !onSelectSteps) return;
  // The properties are handed on by address, so the caller must keep them alive as long as the
  // dialog can offer the steps.
  FCrossSectionFrame->SetStepChoice(
      [this, onSelectSteps = std::move(onSelectSteps)](const model::TStepList& steps, TPhaseSelectionStyle style) {
        onSelectSteps(steps, style);
        // The curves are the chosen steps' now.
        FillTabs(0);
      },
      &properties, std::move(source));
  FCrossSectionFrame->SelectStepsButton()->setVisible(true);
  // Comes last, so that the frame fills itself with the step choice already in place.
  FCrossSectionFrame->FillFrame();
}

// The argument is a tab number, not a curve index: 0 is the chart and 1 the first curve. It counts
// only with fmFocusActiveCurveTab and when such a tab exists; with two curves, 3 leads to the
// chart tab.
void TfrmCurveOpt::FillTabs(int activeCurve) {
  FChangingTabs = true;
  while (FCurveTab->count() > 0) FCurveTab->removeTab(FCurveTab->count() - 1);
  FCurveTab->addTab(OptionsText("Chart"));
  FbkuCurves.clear();
  for (int i = 0; i < FGraph.NrCurves(); ++i) {
    const TCurve& curve = FGraph.Curve(i);
    // A copy is made for the settings that CopySettings carries over. Points and time steps are
    // read from the graph's own curves elsewhere in the dialog, not from these copies.
    FbkuCurves.push_back(std::make_unique<TCurve>(curve.GenInfo(), FGraph.SpectrumTimeAxis()));
    FbkuCurves.back()->CopySettings(curve);
    FCurveTab->addTab(QString::fromStdString(curve.CurveTitle));
  }
  const int tab =
      FFocusMode == fmFocusActiveCurveTab && activeCurve >= 0 && activeCurve < FCurveTab->count() ? activeCurve : 0;
  FCurveTab->setCurrentIndex(tab);
  FChangingTabs = false;
  // The handler was silent during the selection above, so the page has to be shown explicitly.
  ShowPage(tab);
  // ShowPage arranges the chart page only for tab 0. This call covers a start on a curve tab,
  // where it may also turn a graph of type gtFourierPower back to gtNormal if its curves do not
  // allow a spectrum.
  ArrangeChartPage();
}

// Loads the widgets and makes the page current, but stores nothing. Whoever calls it must have
// stored the page shown before, or its edits are lost.
void TfrmCurveOpt::ShowPage(int tab) {
  FShownTab = tab;
  if (tab <= 0) {
    FillChartPage();
    FPages->setCurrentWidget(pnlChart);
  } else {
    FillCurvePage(tab);
    FPages->setCurrentWidget(pnlCurve);
  }
}

// The two kinds of page differ: the chart page is written to the graph right away, a curve page
// only to its working copy. Any other tab number, such as -1, is ignored.
void TfrmCurveOpt::LeavePage(int tab) {
  if (tab == 0)
    ApplyChartPage();
  else if (tab > 0 && tab - 1 < static_cast<int>(FbkuCurves.size()))
    StoreCurvePage(tab);
}

// Decides which of the dynamic controls are shown and enabled, from the graph type, the quantity
// on the x axis of the first curve and the time steps. ApplyChartPage later relies on this
// visibility to know which controls have a say.
void TfrmCurveOpt::ArrangeChartPage() {
  FIsPreparationGoingOn = true;
  const TGraphType type = FGraph.GraphType();
  // Everything is first set to a basic state, because the method runs repeatedly and the graph
  // type may have changed since the last run.
  gbDynamics->hide();
  gbPSAorDRT->hide();
  cbAriasIntensityInPercentage->hide();
  cbIsSpectrum->show();
  cbIsOtherFrequency->hide();
  cbIsOtherFrequency->setEnabled(false);
  for (QRadioButton* button : {rbFreq, rbRad, rbPeriod}) button->show();
  if (IsResponseSpectrum(type)) {
    gbPSAorDRT->show();
    rbPSA->setChecked(type == gtPSA);
    rbDRF->setChecked(type == gtDRF);
  }
  bool spectrumEnabled = false;
  if (FGraph.NrCurves() > 0 && FGraph.Curve(0).PointX().FProjectDataType == pdtDynamicTime &&
      !IsResponseSpectrum(type)) {
    gbDynamics->show();
    spectrumEnabled = type == gtNormal || IsFourier(type);
  }
  // Spectra need one constant time step for every curve.
  bool constant = FGraph.NrCurves() > 0, same = FGraph.NrCurves() > 0;
  for (int i = 0; i < FGraph.NrCurves(); ++i) {
    // A step of -1, which ApplySettings gives to curves without a dynamic time axis, fails this
    // test. Steps of 0.01 and 0.01 pass both tests, while 0.01 and 0.02 are constant but not the
    // same and disable the group.
    constant = constant && FGraph.Curve(i).TimeStep >= 1e-10;
    same = same && std::fabs(FGraph.Curve(i).TimeStep - FGraph.Curve(0).TimeStep) <= 1e-10;
  }
  gbDynamics->setEnabled(constant && same);
  spectrumEnabled = spectrumEnabled && gbDynamics->isEnabled();
  cbIsSpectrum->setEnabled(spectrumEnabled);
  cbIsSpectrum->setChecked(spectrumEnabled && IsFourier(type));
  // The box was unchecked just above, so the handler reads it as off, sets gtNormal and renews
  // both labels. The check must therefore stay behind setChecked.
  if (!spectrumEnabled && type == gtFourierPower) IsSpectrumClicked();
  const bool frequencies = gbDynamics->isEnabled() && (cbIsSpectrum->isChecked() || type == gtAmplification);
  for (QRadioButton* button : {rbFreq, rbRad, rbPeriod}) button->setEnabled(frequencies);
  rbFreq->setChecked(FGraph.SettingsFlags.SpecType == stFreq);
  rbRad->setChecked(FGraph.SettingsFlags.SpecType == stAngFreq);
  rbPeriod->setChecked(FGraph.SettingsFlags.SpecType == stPeriod);
  // Asks the graph again instead of using "type", which is out of date if the call above has just
  // set gtNormal.
  if (IsFourier(FGraph.GraphType())) {
    // Hiding the box keeps it out of ApplyChartPage. A graph of type gtFourierAmplitude would
    // otherwise be changed to gtFourierPower there, because the box is checked for both Fourier
    // types.
    cbIsSpectrum->hide();
    cbIsOtherFrequency->show();
    cbIsOtherFrequency->setEnabled(true);
    rbFreq->hide();
    // The standard frequency has no visible button here: it is the state in which this box is
    // unchecked. With stPeriod the box is checked and rbPeriod selected; with stFreq it is
    // unchecked and both other buttons are disabled.
    cbIsOtherFrequency->setChecked(!rbFreq->isChecked());
    rbRad->setEnabled(cbIsOtherFrequency->isChecked());
    rbPeriod->setEnabled(cbIsOtherFrequency->isChecked());
  } else if (type == gtArias) {
    for (QWidget* hidden : std::initializer_list<QWidget*>{cbIsSpectrum, rbFreq, rbRad, rbPeriod}) hidden->hide();
    cbAriasIntensityInPercentage->show();
    cbAriasIntensityInPercentage->setChecked(FGraph.SettingsFlags.IsAriasCurveInPercentage);
  }
  if (!constant)
    lblNoSpectrum->setText(OptionsText("There are no curves with a constant time step!"));
  else if (!same)
    lblNoSpectrum->setText(OptionsText("The available curves have different time steps!"));
  else
    lblNoSpectrum->clear();
  FIsPreparationGoingOn = false;
}

void TfrmCurveOpt::FillChartPage() {
  // Comes first, since it may change the graph type and the stored labels that are read further
  // down.
  ArrangeChartPage();
  TGraphSettingsFlags& flags = FGraph.SettingsFlags;
  ckXLog->setChecked(!flags.XLin);
  ckYLog->setChecked(!flags.YLin);
  // No logarithmic axis under a fitted curve or over negative values.
  bool xLog = true, yLog = true;
  for (int i = 0; i < FGraph.NrCurves(); ++i) {
    const TCurve& curve = FGraph.Curve(i);
    if (curve.DisplayOptions().Fitting != ftNone) {
      // One fitted curve rules out both logarithmic axes, so the remaining curves need no look.
      xLog = yLog = false;
      break;
    }
    // Guards against a NumSteps larger than the stored points. Points beyond NumSteps do not
    // count, and a value of exactly 0 does not rule out the logarithmic axis.
    const int count = std::min<int>(curve.NumSteps, static_cast<int>(curve.Points.size()));
    for (int p = 0; p < count; ++p) {
      if (curve.Points[static_cast<std::size_t>(p)].FCoordinates[XAxis] < 0) xLog = false;
      if (curve.Points[static_cast<std::size_t>(p)].FCoordinates[YAxis] < 0) yLog = false;
    }
  }
  ckXLog->setEnabled(xLog);
  ckYLog->setEnabled(yLog);
  rdXAutomatic->setChecked(flags.XAutoScale);
  rdXManual->setChecked(!flags.XAutoScale);
  rdYAutomatic->setChecked(flags.YAutoScale);
  rdYManual->setChecked(!flags.YAutoScale);
  // The callback is handed the four limits and must run before the edits are filled from them.
  if (FOnGetScale) FOnGetScale(flags.XMin, flags.XMax, flags.YMin, flags.YMax);
  edXMinimumScale->setText(ScaleText(flags.XMin));
  edXMaximumScale->setText(ScaleText(flags.XMax));
  edYMinimumScale->setText(ScaleText(flags.YMin));
  edYMaximumScale->setText(ScaleText(flags.YMax));
  ckShowHorGrid->setChecked(flags.HorGrid);
  ckShowVerGrid->setChecked(flags.VerGrid);
  cbGridStyle->setCurrentIndex(std::min<int>(flags.GridStyle, psClear));
  SetColourButton(cbGridColor, flags.GridCol);
  ckOrthonormal->setChecked(flags.Orthonormal);
  ckExchangeAxes->setChecked(flags.Exchange);
  ckFlipHor->setChecked(flags.XFlip);
  ckFlipVer->setChecked(flags.YFlip);
  edGraphTitle->setText(QString::fromStdString(FGraph.SettingsStrings.ChartTitle));
  edXTitle->setText(QString::fromStdString(reports::ReplaceSymbolMarkup(FGraph.SettingsStrings.XLabel)));
  edYTitle->setText(QString::fromStdString(reports::ReplaceSymbolMarkup(FGraph.SettingsStrings.YLabel)));
  ckOrthonormal->setEnabled(FGraph.GraphType() != gtCrossSectionCurves);
  // Setting the buttons and boxes from code raises no clicked signal, so the dependent edits have
  // to be enabled or disabled by this call.
  CheckState();
}

// Reads the widgets and not the graph's flags, so it also fits choices that have not been applied
// yet.
void TfrmCurveOpt::CheckState() {
  edXMinimumScale->setEnabled(rdXManual->isChecked());
  edXMaximumScale->setEnabled(rdXManual->isChecked());
  edYMinimumScale->setEnabled(rdYManual->isChecked());
  edYMaximumScale->setEnabled(rdYManual->isChecked());
  const bool grid = ckShowHorGrid->isChecked() || ckShowVerGrid->isChecked();
  cbGridStyle->setEnabled(grid);
  cbGridColor->setEnabled(grid);
}

// Writes the chart page into the graph. The linear flags are stored before the scales, because the
// limits of a logarithmic axis are treated differently.
void TfrmCurveOpt::ApplyChartPage() {
  TGraphSettingsFlags& flags = FGraph.SettingsFlags;
  flags.XLin = !ckXLog->isChecked();
  flags.YLin = !ckYLog->isChecked();
  flags.Exchange = ckExchangeAxes->isChecked();
  flags.Orthonormal = ckOrthonormal->isChecked();
  // Visible and enabled are both required: a hidden box belongs to a graph type that must be kept,
  // and a disabled one to curves that allow no spectrum. Without this test such graphs would be
  // reset to gtNormal.
  if (cbIsSpectrum->isVisibleTo(this) && cbIsSpectrum->isEnabled())
    FGraph.SetGraphType(cbIsSpectrum->isChecked() ? gtFourierPower : gtNormal);
  if (rbRad->isChecked())
    flags.SpecType = stAngFreq;
  else if (rbFreq->isChecked())
    flags.SpecType = stFreq;
  else if (rbPeriod->isChecked())
    flags.SpecType = stPeriod;
  if (gbPSAorDRT->isVisibleTo(this)) {
    if (rbPSA->isChecked()) FGraph.SetGraphType(gtPSA);
    if (rbDRF->isChecked()) FGraph.SetGraphType(gtDRF);
  }
  if (cbAriasIntensityInPercentage->isVisibleTo(this))
    flags.IsAriasCurveInPercentage = cbAriasIntensityInPercentage->isChecked();
  // Manual scales take the smaller edit as the minimum; a logarithmic axis
  // keeps its range above zero.
  const auto scale = [](bool automatic, bool linear, const QLineEdit* low, const QLineEdit* high, bool& autoScale,
                        double& minimum, double& maximum) {
    autoScale = automatic;
    // Under automatic scaling the edits are ignored and the stored limits stay as they are.
    if (automatic) return;
    const double a = ScaleValue(low, minimum), b = ScaleValue(high, maximum);
    // Reversed entries are put in order: 50 as minimum and 10 as maximum give the range 10 to 50.
    minimum = std::min(a, b);
    maximum = std::max(a, b);
    // A logarithm needs values above zero. Entries of 0 and 100 become 1e-10 and 100; 0 and 0
    // become 1e-10 and 1e-9, which still leaves a range that is not empty.
    if (!linear) {
      if (minimum <= 0) minimum = std::max(a, 1e-10);
      if (maximum <= 0) maximum = std::max(b, 1e-9);
    }
  };
  scale(rdXAutomatic->isChecked(), flags.XLin, edXMinimumScale, edXMaximumScale, flags.XAutoScale, flags.XMin,
        flags.XMax);
  scale(rdYAutomatic->isChecked(), flags.YLin, edYMinimumScale, edYMaximumScale, flags.YAutoScale, flags.YMin,
        flags.YMax);
  flags.HorGrid = ckShowHorGrid->isChecked();
  flags.VerGrid = ckShowVerGrid->isChecked();
  // Without any grid line the style and colour controls are disabled, and the stored values are
  // kept for the next time a grid is switched on.
  if (flags.HorGrid || flags.VerGrid) {
    flags.GridStyle = cbGridStyle->currentIndex() < 0 ? psSolid : static_cast<TPenStyle>(cbGridStyle->currentIndex());
    flags.GridCol = ColourOf(cbGridColor);
  }
  flags.XFlip = ckFlipHor->isChecked();
  flags.YFlip = ckFlipVer->isChecked();
  FGraph.SettingsStrings.ChartTitle = edGraphTitle->text().toStdString();
  // A label is taken only when it was edited (the stored one may hold
  // mark-up that the edit shows as symbols).
  if (edXTitle->text().toStdString() != reports::ReplaceSymbolMarkup(FGraph.SettingsStrings.XLabel))
    FGraph.SettingsStrings.XLabel = edXTitle->text().toStdString();
  if (edYTitle->text().toStdString() != reports::ReplaceSymbolMarkup(FGraph.SettingsStrings.YLabel))
    FGraph.SettingsStrings.YLabel = edYTitle->text().toStdString();
  if (flags.Exchange) FGraph.ExchangeAxes();
  FGraph.SetChanged(true);
  // Shows what was really stored, for instance limits that were put in order or raised above zero.
  FillChartPage();
}

// Takes the tab number, which is also the curve's number counted from 1. Nearly all values come
// from the working copy, so edits made earlier and not yet applied appear again.
void TfrmCurveOpt::FillCurvePage(int tab) {
  TCurve& copy = WorkingCopy(tab - 1);
  const TCurveDisplayOptions& options = copy.DisplayOptions();
  const bool crossSection = FGraph.GraphType() == gtCrossSectionCurves;
  cbShow->setChecked(copy.Visible);
  btShow->setEnabled(copy.Visible && !crossSection);
  btAddCurve->setEnabled(!crossSection);
  const bool clipboard = copy.DataOrigin == cdoClipboard;
  const std::string& path = copy.ProjectPath;
  lbDatName->setText(clipboard ? OptionsText("Clipboard") : QString::fromStdString(path));
  lbDatName->setToolTip(clipboard ? QString() : QString::fromStdString(path));
  edTitle->setText(QString::fromStdString(copy.CurveTitle));
  // The tab follows the title of the copy, which may have been edited since the tab was made.
  FCurveTab->setTabText(tab, QString::fromStdString(copy.CurveTitle));
  ckFit->setChecked(options.Fitting != ftNone);
  cbFit->setEnabled(ckFit->isChecked());
  cbFit->setCurrentIndex(options.Fitting != ftNone ? options.Fitting - 1 : 0);
  cbLineStyle->setCurrentIndex(std::min<int>(options.LineStyle, psClear));
  edLineWidth->setValue(options.LineWidth);
  SetColourButton(cbLineCol, options.LineColor);
  ckMarkers->setChecked(options.Markers);
  ckMarkStartOfPhase->setChecked(options.MarkStartOfPhase);
  cbMarkerStyle->setCurrentIndex(options.MarkerStyle);
  SetColourButton(cbMarkerCol, options.MarkerColor);
  edMarkerWidth->setValue(options.MarkerWidth);
  edPoints->setValue(options.Interval());
  MarkersClicked();
  const bool several = FGraph.NrCurves() > 1;
  // The last curve can be neither deleted nor hidden. With a single curve the box is set below,
  // and StoreCurvePage then makes the copy visible even if it was hidden before.
  btDelete->setEnabled(several);
  cbShow->setEnabled(several);
  if (!several) cbShow->setChecked(true);
  // A curve from the clipboard has no project to take its data from.
  btnRegenerate->setVisible(OnRegenerate && copy.DataOrigin != cdoClipboard);
  btnRegenerate->setEnabled(!crossSection);
  // Together these keep a move within tabs 1 to NrCurves, so a curve cannot change places with the
  // chart tab.
  btnBack->setEnabled(tab != 1);
  btnNext->setEnabled(tab != FGraph.NrCurves());
  cbMinValue->setChecked(copy.IsMinimaShown);
  cbMaxValue->setChecked(copy.IsMaximaShown);
  if (crossSection) ckMarkStartOfPhase->setEnabled(false);
}

void TfrmCurveOpt::MarkersClicked() {
  const bool markers = ckMarkers->isChecked();
  for (QWidget* widget : std::initializer_list<QWidget*>{edPoints, cbMarkerStyle, edMarkerWidth, cbMarkerCol})
    widget->setEnabled(markers);
  ckMarkStartOfPhase->setEnabled(markers && FGraph.GraphType() != gtCrossSectionCurves);
}

// Reads the widgets into the copy of the given tab. It may be called only while the page shows
// that very curve, otherwise the curve gets another one's settings.
void TfrmCurveOpt::StoreCurvePage(int tab) {
  TCurve& copy = WorkingCopy(tab - 1);
  TCurveDisplayOptions& options = copy.DisplayOptions();
  copy.CurveTitle = edTitle->text().toStdString();
  // With a fit the index is shifted up by one: index 2, the quadratic fit, is stored as 3. The
  // lower bound turns an empty selection of -1 into the first kind of fit.
  options.Fitting = ckFit->isChecked() ? static_cast<TFittingType>(std::max(cbFit->currentIndex(), 0) + 1) : ftNone;
  options.LineStyle = cbLineStyle->currentIndex() < 0 ? psSolid : static_cast<TPenStyle>(cbLineStyle->currentIndex());
  options.LineWidth = edLineWidth->value();
  options.LineColor = ColourOf(cbLineCol);
  options.Markers = ckMarkers->isChecked();
  // With markers off, their style, width, colour and interval keep the values they had, so
  // switching them on again brings back the former look.
  if (options.Markers) {
    options.MarkerStyle =
        cbMarkerStyle->currentIndex() < 0 ? psSquare : static_cast<TPointShape>(cbMarkerStyle->currentIndex());
    options.MarkerWidth = edMarkerWidth->value();
    options.MarkerColor = ColourOf(cbMarkerCol);
    options.SetInterval(edPoints->value());
  }
  options.MarkStartOfPhase = ckMarkStartOfPhase->isChecked();
  copy.Visible = cbShow->isChecked();
  copy.IsMinimaShown = cbMinValue->isChecked();
  copy.IsMaximaShown = cbMaxValue->isChecked();
}

// Turns a gtFourierPower graph back to gtNormal when its curves no longer share one time step. One
// step above the limit is enough for "stepped", because "same" then extends it to all curves. It
// must run after the time steps have been renewed.
void TfrmCurveOpt::FourierCheck() {
  if (FGraph.GraphType() != gtFourierPower) return;
  bool stepped = false, same = FGraph.NrCurves() > 0;
  for (int i = 0; i < FGraph.NrCurves(); ++i) {
    stepped = stepped || FGraph.Curve(i).TimeStep > 1e-10;
    same = same && std::fabs(FGraph.Curve(i).TimeStep - FGraph.Curve(0).TimeStep) <= 1e-10;
  }
  if (stepped && same) return;
  FGraph.SetGraphType(gtNormal);
  if (FGraph.NrCurves() > 0) {
    // The labels described the spectrum and are asked for again once the type is gtNormal.
    FGraph.SettingsStrings.XLabel = FGraph.GetAxesDescriptionWithUnits(XAxis);
    FGraph.SettingsStrings.YLabel = FGraph.GetAxesDescriptionWithUnits(YAxis);
  }
}

// The order matters: the shown page is stored first, then the copies go to the graph, then groups
// and time steps are renewed, and FourierCheck judges the result.
void TfrmCurveOpt::ApplySettings() {
  LeavePage(FShownTab);
  for (int i = 0; i < FGraph.NrCurves() && i < static_cast<int>(FbkuCurves.size()); ++i) {
    FGraph.Curve(i).CopySettings(WorkingCopy(i));
    FCurveTab->setTabText(i + 1, QString::fromStdString(WorkingCopy(i).CurveTitle));
  }
  // Must precede the loop, which reads GroupX.
  FGraph.GetGroups();
  for (int i = 0; i < FGraph.NrCurves(); ++i) {
    TCurve& curve = FGraph.Curve(i);
    if (FGraph.GroupX == cdgTime && curve.PointX().FProjectDataType == pdtDynamicTime)
      curve.RecalcTimeStep();
    else
      curve.TimeStep = -1.0;
  }
  FourierCheck();
  // Only a curve tab is remembered as active. While the chart tab is shown, the former number
  // stays.
  if (FShownTab > 0) FGraph.SettingsFlags.ActiveCurve = FShownTab;
  FGraph.SetChanged(true);
  if (FShownTab >= 0) ShowPage(FShownTab);
}

void TfrmCurveOpt::AddCurveFromClipboard() {
  if (FShownTab > 0) {
    // Keeps the edits of the present page before the new curve takes it over. They go to the copy
    // only; ShowPage then brings the tab's title up to date.
    StoreCurvePage(FShownTab);
    ShowPage(FShownTab);
  }
  if (!FGraph.OkToAddCurve() || !OptionsClipboardHoldsCurve()) return;
  FGraph.AddCurveFromClipboard(QGuiApplication::clipboard()->text().toStdString());
  const TCurve& added = FGraph.Curve(FGraph.NrCurves() - 1);
  // The new curve is the last one in the graph, so its copy and its tab are appended as well,
  // which keeps all three in the same order.
  FbkuCurves.push_back(std::make_unique<TCurve>(added.GenInfo(), FGraph.SpectrumTimeAxis()));
  FbkuCurves.back()->CopySettings(added);
  FChangingTabs = true;
  FCurveTab->addTab(QString::fromStdString(added.CurveTitle));
  FCurveTab->setCurrentIndex(FCurveTab->count() - 1);
  FChangingTabs = false;
  ShowPage(FCurveTab->count() - 1);
}

void TfrmCurveOpt::AddCurveFromCurrentProject() {
  if (OnAddFromCurrentProject) AddCurveThrough(OnAddFromCurrentProject);
}

void TfrmCurveOpt::AddCurveFromAnotherProject(bool all) {
  if (OnAddFromAnotherProject) AddCurveThrough([this, all] { return OnAddFromAnotherProject(all); });
}

// Common path for curves made by a handler. The handler itself adds the curve to the graph; this
// method then provides the working copy and the tab.
void TfrmCurveOpt::AddCurveThrough(const std::function<bool()>& add) {
  if (FShownTab > 0) {
    StoreCurvePage(FShownTab);
    ShowPage(FShownTab);
  }
  if (!FGraph.OkToAddCurve()) return;
  const int before = FGraph.NrCurves();
  // Both conditions are needed: a handler may be cancelled, or report success without a curve
  // having been added. In either case no copy may be appended, since it would have no curve.
  if (!add() || FGraph.NrCurves() <= before) return;
  const TCurve& added = FGraph.Curve(FGraph.NrCurves() - 1);
  FbkuCurves.push_back(std::make_unique<TCurve>(added.GenInfo(), FGraph.SpectrumTimeAxis()));
  FbkuCurves.back()->CopySettings(added);
  FChangingTabs = true;
  FCurveTab->addTab(QString::fromStdString(added.CurveTitle));
  FCurveTab->setCurrentIndex(FCurveTab->count() - 1);
  FChangingTabs = false;
  ShowPage(FCurveTab->count() - 1);
}

void TfrmCurveOpt::RegenerateCurve() {
  const int tab = FShownTab;
  if (tab <= 0 || !OnRegenerate) return;
  // The handler works on the graph, so pending edits must be there before it runs. They remain
  // applied even if the handler returns false.
  ApplySettings();
  if (!OnRegenerate(tab)) return;
  // The handler may have changed the curve's settings. Without this step the next ApplySettings
  // would write the old copy over them.
  WorkingCopy(tab - 1).CopySettings(FGraph.Curve(tab - 1));
  ShowPage(tab);
}

void TfrmCurveOpt::DeleteCurve(bool confirmed) {
  const int tab = FShownTab;
  if (tab <= 0 || FGraph.NrCurves() <= 1) return;
  if (!confirmed && !runtime::AskYesNo(runtime::TranslateUiText("Are you sure you want to delete this curve ?"),
                                       CurvesMessageCaption()))
    return;
  // The copy goes together with the graph's curve, and the copies behind it move down one number.
  // Deleting the second of three curves leaves the copies numbered 1 and 2. A copy left over would
  // shift the settings of all later curves.
  FbkuCurves.erase(FbkuCurves.begin() + (tab - 1));
  for (std::size_t i = static_cast<std::size_t>(tab - 1); i < FbkuCurves.size(); ++i) --FbkuCurves[i]->CurveNo;
  FGraph.DeleteCurve(tab - 1);
  FGraph.SettingsStrings.XLabel = FGraph.GetAxesDescriptionWithUnits(XAxis);
  FGraph.SettingsStrings.YLabel = FGraph.GetAxesDescriptionWithUnits(YAxis);
  FChangingTabs = true;
  FCurveTab->removeTab(tab);
  // Selects the curve before the deleted one, or the new first curve if the first was deleted.
  // With three curves, deleting tab 3 selects tab 2, and deleting tab 1 selects tab 1 again. At
  // least one curve is left here, so the chart tab is not chosen.
  const int next = std::min(std::max(tab - 1, 1), FCurveTab->count() - 1);
  FCurveTab->setCurrentIndex(std::max(next, 0));
  FChangingTabs = false;
  FShownTab = -1;
  ShowPage(FCurveTab->currentIndex());
  // Brings time steps and graph type in line with the remaining curves. It also applies the edits
  // pending in all the other copies.
  ApplySettings();
}

// The direction is -1 or 1. The graph's order changes at once, without waiting for ApplySettings.
void TfrmCurveOpt::MoveCurve(int direction) {
  const int tab = FShownTab;
  const int other = tab + direction;
  if (tab <= 0 || other < 1 || other > FGraph.NrCurves()) return;
  // Must happen before the exchange, while the tab number still leads to the copy of the curve
  // shown.
  StoreCurvePage(tab);
  FGraph.ExchangeCurves(tab - 1, other - 1);
  std::swap(FbkuCurves[static_cast<std::size_t>(tab - 1)], FbkuCurves[static_cast<std::size_t>(other - 1)]);
  // The number belongs to the position and not to the curve. Exchanging the copies 2 and 3 gives
  // the numbers 1, 3, 2, and this second exchange makes them 1, 2, 3 again.
  std::swap(FbkuCurves[static_cast<std::size_t>(tab - 1)]->CurveNo,
            FbkuCurves[static_cast<std::size_t>(other - 1)]->CurveNo);
  FChangingTabs = true;
  FCurveTab->setTabText(tab, QString::fromStdString(WorkingCopy(tab - 1).CurveTitle));
  FCurveTab->setTabText(other, QString::fromStdString(WorkingCopy(other - 1).CurveTitle));
  FCurveTab->setCurrentIndex(other);
  FChangingTabs = false;
  ShowPage(other);
  QPushButton* pressed = direction < 0 ? btnBack : btnNext;
  // The focus goes back to the pressed button, so that it can be pressed again to move the curve
  // on. At either end ShowPage has disabled the button, and the focus is left alone.
  if (pressed->isEnabled()) pressed->setFocus();
}

// Called for a click and also by ArrangeChartPage after it has unchecked the box. The type is set
// first, because the axis descriptions are fetched for the new type.
void TfrmCurveOpt::IsSpectrumClicked() {
  const bool checked = cbIsSpectrum->isChecked();
  for (QRadioButton* button : {rbFreq, rbRad, rbPeriod}) button->setEnabled(checked);
  FGraph.SetGraphType(checked ? gtFourierPower : gtNormal);
  if (FGraph.NrCurves() == 0) return;
  const std::string y = checked ? FGraph.GetAxesDescription(YAxis) : FGraph.GetAxesDescriptionWithUnits(YAxis);
  const std::string x = FGraph.GetAxesDescriptionWithUnits(XAxis);
  edYTitle->setText(QString::fromStdString(reports::ReplaceSymbolMarkup(y)));
  edXTitle->setText(QString::fromStdString(reports::ReplaceSymbolMarkup(x)));
  // The labels are stored with their mark-up while the edits show symbols. As both come from the
  // same text, ApplyChartPage sees them as not edited.
  FGraph.SettingsStrings.YLabel = y;
  FGraph.SettingsStrings.XLabel = x;
}

void TfrmCurveOpt::FrequencyClicked() {
  // ArrangeChartPage sets this mark while it changes the buttons, and such changes must not be
  // taken for a choice by the user.
  if (FIsPreparationGoingOn) return;
  if (rbRad->isChecked())
    FGraph.SettingsFlags.SpecType = stAngFreq;
  else if (rbPeriod->isChecked())
    FGraph.SettingsFlags.SpecType = stPeriod;
  else
    FGraph.SettingsFlags.SpecType = stFreq;
  if (FGraph.NrCurves() == 0) return;
  const std::string x = FGraph.GetAxesDescriptionWithUnits(XAxis);
  edXTitle->setText(QString::fromStdString(reports::ReplaceSymbolMarkup(x)));
  FGraph.SettingsStrings.XLabel = x;
}

void TfrmCurveOpt::OtherFrequencyClicked() {
  const bool checked = cbIsOtherFrequency->isChecked();
  // Unchecking means the standard frequency. It has to be stored before the buttons are set from
  // SpecType below. Checking alone changes nothing yet: the standard frequency stays until one of
  // the other two is chosen.
  if (!checked) FGraph.SettingsFlags.SpecType = stFreq;
  rbFreq->setChecked(FGraph.SettingsFlags.SpecType == stFreq);
  rbRad->setChecked(FGraph.SettingsFlags.SpecType == stAngFreq);
  rbPeriod->setChecked(FGraph.SettingsFlags.SpecType == stPeriod);
  rbRad->setEnabled(checked);
  rbPeriod->setEnabled(checked);
}

void TfrmCurveOpt::PSAorDRFClicked() {
  // The graph takes the new type immediately, before the descriptions for the titles are fetched.
  FGraph.SetGraphType(rbPSA->isChecked() ? gtPSA : gtDRF);
  FGraph.ResetPSADRF();
  if (FGraph.NrCurves() == 0) return;
  const std::string x = FGraph.GetAxesDescriptionWithUnits(XAxis), y = FGraph.GetAxesDescriptionWithUnits(YAxis);
  edXTitle->setText(QString::fromStdString(reports::ReplaceSymbolMarkup(x)));
  edYTitle->setText(QString::fromStdString(reports::ReplaceSymbolMarkup(y)));
  FGraph.SettingsStrings.XLabel = x;
  FGraph.SettingsStrings.YLabel = y;
}

void TfrmCurveOpt::ChoosePhases() {
  const int tab = FShownTab;
  if (tab <= 0 || tab > FGraph.NrCurves()) return;
  // The phases are chosen on the graph's own curve and not on the working copy, so the choice does
  // not wait for ApplySettings.
  TCurve& curve = FGraph.Curve(tab - 1);
  bool changed = false;
  {
    TfrmShowPhases dialog(this, FGraph, curve);
    if (dialog.exec() == QDialog::Accepted) changed = dialog.PhasesChanged();
  }
  // Spectrum data held by the curve belongs to the former choice of phases and is dropped only if
  // that choice changed.
  if (changed) curve.ClearSpectrumData();
  TCurve& copy = WorkingCopy(tab - 1);
  // Brings the copy's count in line with the graph's curve, whose active steps may be different
  // now.
  copy.NumActiveSteps = ActiveStepCount(curve, copy.NumSteps);
  FGraph.GetGroups();
  if (FGraph.GroupX == cdgTime && curve.PointX().FProjectDataType == pdtDynamicTime)
    curve.RecalcTimeStep();
  else
    curve.TimeStep = -1.0;
  FourierCheck();
  if (changed) FGraph.SetChanged(true);
}

// Opens the dialog modally and returns when it is closed; results are found in the graph itself.
// FillTabs must come before exec, as the constructor creates no tabs, and it receives the active
// curve as a tab number.
void ShowCurveOptions(QWidget* sender, TGraph& graph, TGetScaleFunc onGetScale, TFocusMode focusMode) {
  TfrmCurveOpt dialog(sender, graph, std::move(onGetScale), focusMode);
  dialog.FillTabs(graph.SettingsFlags.ActiveCurve);
  dialog.exec();
}

}  // namespace vrk::curves::gui
