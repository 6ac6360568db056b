/*
 * Edits render settings, colours, mouse behaviour and default visibilities on the pages of one
 * dialog. The constructor builds the widgets, then fills the quality lists, loads the present
 * values and fills the colour tree, in that order. OK and Apply both go through OnApplyClick,
 * which writes the widgets' values and calls the apply handler. Colours take another path: they
 * change in the colour manager at once, and reject brings them back from a copy made at opening.
 */
#include "views/gui/settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "plot/gui/qpainter_canvas.h"
#include "runtime/gui/form_placement.h"
#include "runtime/translation.h"
#include "views/mousemodes/manipulator_settings.h"
#include "views/mousemodes/track_bar_mapping.h"
#include "visualization/global_settings.h"

namespace vrk::views {

namespace {

QString Tr(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// Data kept on each tree item: the colour's slot in the manager, and whether the row is a group
// heading. The tree is sorted by name, so a row's position says nothing about its slot.
constexpr int kSlotRole = Qt::UserRole;
constexpr int kGroupRole = Qt::UserRole + 1;

// Indexed by the numeric value of TAAModes, so order and length must follow that enumeration up to
// aa16q.
const char* const kAAModeTexts[] = {"Off", "2x", "2q", "4x", "4q", "8x", "8q", "16x", "16q"};

QSlider* MakeTrackBar(QWidget* parent) {
  auto* bar = new QSlider(Qt::Horizontal, parent);
  bar->setTickPosition(QSlider::NoTicks);
  bar->setFixedWidth(TFrmSettingsDialog::kTrackBarWidth);
  // The range comes from the same width the bar is fixed to. The conversions in LoadSettings and
  // OnApplyClick are both given this maximum, so they agree on what a position means.
  bar->setMaximum(TrackBarMaximum(TFrmSettingsDialog::kTrackBarWidth));
  return bar;
}

QIcon Swatch(QColor color) {
  QPixmap pixmap(24, 14);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setBrush(color);
  p.setPen(QPen(Qt::black, 1));
  // With a pen one pixel wide the outline covers columns 1 to 22 and rows 1 to 12, which leaves a
  // transparent edge of one pixel around the 24 by 14 swatch.
  p.drawRect(1, 1, 21, 11);
  return QIcon(pixmap);
}

// The least size of the dialog: room for the colour tree and the texts of
// the visualization page.
constexpr int kMinimumWidth = 520;
constexpr int kMinimumHeight = 440;

}  // namespace

// The dialog keeps both pointers and writes through them, so the objects must stay alive while it
// is open. Either may be null: the controls that depend on it are then disabled and its values are
// left out of loading and applying.
TFrmSettingsDialog::TFrmSettingsDialog(QWidget* owner, plot::TOpenGLRenderSettings* renderSettings,
                                       plot::TColorManager* colorManager, const TGraphicsCapabilities& capabilities)
    : QDialog(owner), FOpenGLRenderSettings(renderSettings), FColorManager(colorManager) {
  setWindowTitle(Tr("Settings"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  pgMain = new QTabWidget(this);
  layout->addWidget(pgMain);

  // Visualization
  auto* tsVisualization = new QWidget;
  auto* visLayout = new QVBoxLayout(tsVisualization);
  // A single ampersand in a group box title marks a shortcut key; the doubled one shows as one
  // plain sign.
  gbPlotSettings = new QGroupBox(Tr("Size adjustment && shading "), tsVisualization);
  auto* plotGrid = new QGridLayout(gbPlotSettings);
  tbSymbolSize = MakeTrackBar(gbPlotSettings);
  tbDiffuseShading = MakeTrackBar(gbPlotSettings);
  plotGrid->addWidget(new QLabel(Tr("Symbol size")), 0, 0);
  plotGrid->addWidget(tbSymbolSize, 0, 1);
  plotGrid->addWidget(new QLabel(Tr("Diffuse shading")), 1, 0);
  plotGrid->addWidget(tbDiffuseShading, 1, 1);
  auto* quality = new QGroupBox(Tr("Quality"), tsVisualization);
  auto* qualityGrid = new QGridLayout(quality);
  cbFSAA = new QComboBox(quality);
  cbFSAA->setMaxVisibleItems(18);
  cbMethod = new QComboBox(quality);
  qualityGrid->addWidget(new QLabel(Tr("Anti aliasing")), 0, 0);
  qualityGrid->addWidget(cbFSAA, 0, 1);
  qualityGrid->addWidget(new QLabel(Tr("Rendering method")), 1, 0);
  qualityGrid->addWidget(cbMethod, 1, 1);
  visLayout->addWidget(gbPlotSettings);
  visLayout->addWidget(quality);
  visLayout->addStretch();
  pgMain->addTab(tsVisualization, Tr("Visualization"));

  // Colours
  auto* tsColours = new QWidget;
  auto* colourLayout = new QVBoxLayout(tsColours);
  TreeColors = new QTreeWidget(tsColours);
  TreeColors->setHeaderHidden(true);
  TreeColors->setSelectionBehavior(QAbstractItemView::SelectRows);
  colourLayout->addWidget(TreeColors);
  auto* colourButtons = new QHBoxLayout;
  btnChangeColor = new QPushButton(Tr("Change..."), tsColours);
  btnDefaultColors = new QPushButton(Tr("Default colours"), tsColours);
  colourButtons->addWidget(btnChangeColor);
  colourButtons->addWidget(btnDefaultColors);
  colourButtons->addStretch();
  colourLayout->addLayout(colourButtons);
  pgMain->addTab(tsColours, Tr("Colours"));

  // Manipulation
  auto* tsManipulation = new QWidget;
  auto* manLayout = new QVBoxLayout(tsManipulation);
  manLayout->addWidget(new QLabel(Tr("Default action")));
  // Radio buttons exclude each other within one parent widget. Each pair has a panel of its own,
  // so the default action and the middle button are chosen independently.
  auto* panel1 = new QWidget(tsManipulation);
  auto* panel1Layout = new QHBoxLayout(panel1);
  rbPan = new QRadioButton(Tr("Pan"), panel1);
  rbRotate = new QRadioButton(Tr("Rotate"), panel1);
  panel1Layout->addWidget(rbPan);
  panel1Layout->addWidget(rbRotate);
  manLayout->addWidget(panel1);
  manLayout->addWidget(new QLabel(Tr("Middle mouse button")));
  auto* panel2 = new QWidget(tsManipulation);
  auto* panel2Layout = new QVBoxLayout(panel2);
  rbMMSameAsleft = new QRadioButton(Tr("Same as left without selection"), panel2);
  rbSwitchPanRotate = new QRadioButton(Tr("Switch between pan and rotate"), panel2);
  panel2Layout->addWidget(rbMMSameAsleft);
  panel2Layout->addWidget(rbSwitchPanRotate);
  manLayout->addWidget(panel2);
  manLayout->addStretch();
  pgMain->addTab(tsManipulation, Tr("Manipulation"));

  // Results
  auto* tsResults = new QWidget;
  auto* resultsLayout = new QVBoxLayout(tsResults);
  cbStressForNonporus = new QCheckBox(Tr("Show stress for nonporous material [F9]"), tsResults);
  resultsLayout->addWidget(cbStressForNonporus);
  resultsLayout->addStretch();
  pgMain->addTab(tsResults, Tr("Results"));

  // Default visibilities
  auto* tsVisibilities = new QWidget;
  auto* visibilityLayout = new QVBoxLayout(tsVisibilities);
  cbNodes = new QCheckBox(Tr("Nodes"), tsVisibilities);
  cbStressPoints = new QCheckBox(Tr("Stress points"), tsVisibilities);
  cbDisabledStructures = new QCheckBox(Tr("Disabled structures"), tsVisibilities);
  cbReactionForces = new QCheckBox(Tr("Reaction forces"), tsVisibilities);
  for (QCheckBox* box : {cbNodes, cbStressPoints, cbDisabledStructures, cbReactionForces})
    visibilityLayout->addWidget(box);
  visibilityLayout->addStretch();
  pgMain->addTab(tsVisibilities, Tr("Default visibilities"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = new QPushButton(Tr("OK"), this);
  btnOK->setDefault(true);
  btnApply = new QPushButton(Tr("&Apply"), this);
  // Stays hidden until SetOnApply supplies a handler.
  btnApply->hide();
  btnCancel = new QPushButton(Tr("&Cancel"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnApply);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  // Values are written before accept closes the dialog. The false tells the handler that this is
  // more than a trial on the view.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    OnApplyClick(false);
    accept();
  });
  connect(btnApply, &QPushButton::clicked, this, [this] { OnApplyClick(true); });
  // Escape and the window's close button also end in reject, so they restore the colours just as
  // Cancel does.
  connect(btnCancel, &QPushButton::clicked, this, &TFrmSettingsDialog::reject);
  connect(btnChangeColor, &QPushButton::clicked, this, &TFrmSettingsDialog::OnChangeColorClick);
  // A double click selects its row first, so the handler finds the colour through the selection;
  // on a group heading it does nothing.
  connect(TreeColors, &QTreeWidget::itemDoubleClicked, this, [this] { OnChangeColorClick(); });
  connect(btnDefaultColors, &QPushButton::clicked, this, &TFrmSettingsDialog::OnDefaultColorsClick);

  gbPlotSettings->setEnabled(renderSettings != nullptr);
  // Tab 1 is the Colours page, counted in the order of the addTab calls above. Moving a page means
  // changing this number.
  pgMain->setTabEnabled(1, colorManager != nullptr);
  if (colorManager) {
    // Copied before any colour can be edited here; reject relies on it.
    FBackupColorManager = std::make_unique<plot::TColorManager>(*colorManager);
  }
  // A replaceable hook, so the colour can come from somewhere other than Qt's dialog. Cancelling
  // that dialog gives an invalid colour, which becomes nullopt and leaves the slot as it was.
  ChooseColor = [this](const QColor& current) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(current, this);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  };
  // The lists must be filled before LoadSettings, which searches them for the current modes and
  // uses their lengths.
  FillQualityLists(capabilities);
  LoadSettings();
  FillColorTree();
  pgMain->setCurrentIndex(0);
  // The whole tab strip and the widest page fit at first use; afterwards
  // the dialog opens where the user left it.
  const QSize pages = sizeHint();
  // Taken after the pages are filled, so the hints include their contents. With pages of 400, a
  // tab strip needing 610 and the minimum of 520, the dialog becomes 610 wide.
  const int tabs = pgMain->tabBar()->sizeHint().width() + 4 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
  resize(std::max({pages.width(), tabs, kMinimumWidth}), std::max(pages.height(), kMinimumHeight));
  // Comes after resize, so that a stored placement wins over the computed size.
  runtime::gui::RestoreFormPlacement(*this, "TFrmSettingsDialog");
}

TFrmSettingsDialog::~TFrmSettingsDialog() { runtime::gui::SaveFormPlacement(*this, "TFrmSettingsDialog"); }

void TFrmSettingsDialog::SetOnApply(TApplySettings value) {
  // The handler serves OK and Cancel as well as Apply. Passing an empty function hides the Apply
  // button again.
  FOnApply = std::move(value);
  ShowApply(static_cast<bool>(FOnApply));
}

void TFrmSettingsDialog::ShowApply(bool value) { btnApply->setVisible(value); }

void TFrmSettingsDialog::FillQualityLists(const TGraphicsCapabilities& capabilities) {
  for (int mode = 0; mode <= static_cast<int>(plot::TAAModes::aa16q); ++mode) {
    const auto aa = static_cast<plot::TAAModes>(mode);
    // The mode number is stored with each entry because skipped modes shift the rows: with Off, 2x
    // and 4x supported, rows 0, 1, 2 hold modes 0, 1, 3.
    if (capabilities.SupportedAA & plot::AABit(aa)) cbFSAA->addItem(kAAModeTexts[mode], mode);
  }
  if (cbFSAA->count() > 0) cbFSAA->setItemText(0, Tr("Off"));
  for (const char* method :
       {"Combatibility mode (very slow)", "Low medium speed, high memory use", "Medium speed, low memory use",
        "Above medium speed, high memory use", "Fastest speed, low memory use "})
    cbMethod->addItem(Tr(method));
  // The last method needs vertex buffer objects. Methods are identified by row, so dropping the
  // last one leaves the numbers of the other four unchanged.
  if (!capabilities.HasVertexBufferObjects) cbMethod->removeItem(cbMethod->count() - 1);
}

void TFrmSettingsDialog::LoadSettings() {
  // Sets a fallback first: the first row, or -1 for an empty list. It stands when there are no
  // render settings or the stored mode has no entry.
  cbFSAA->setCurrentIndex(cbFSAA->count() > 0 ? 0 : -1);
  cbMethod->setCurrentIndex(0);
  if (FOpenGLRenderSettings) {
    tbSymbolSize->setValue(SymbolSizeToPosition(FOpenGLRenderSettings->FSymbolSize, tbSymbolSize->maximum()));
    tbDiffuseShading->setValue(
        DiffuseFactorToPosition(FOpenGLRenderSettings->FDiffuseFactor, tbDiffuseShading->maximum()));
    // findData gives -1 for a mode this graphics hardware did not get an entry for; the fallback
    // row then stays.
    const int aa = cbFSAA->findData(static_cast<int>(FOpenGLRenderSettings->AAMode()));
    if (aa >= 0) cbFSAA->setCurrentIndex(aa);
    // The length goes along because the list holds four or five methods, depending on the
    // hardware.
    cbMethod->setCurrentIndex(MethodIndexForHardwareMode(FOpenGLRenderSettings->HardwareMode(), cbMethod->count()));
  }
  // Mouse and visibility values come from shared instances, not from the constructor's arguments,
  // so these pages work even when both pointers are null.
  const TManipulatorSettings& mouse = TManipulatorSettings::Instance();
  (mouse.PanDefault() ? rbPan : rbRotate)->setChecked(true);
  (mouse.MiddleMouseInvertMan() ? rbSwitchPanRotate : rbMMSameAsleft)->setChecked(true);
  const visualization::TGlobalSettings& global = visualization::TGlobalSettings::Instance();
  cbStressForNonporus->setChecked(global.StressForNonporus());
  cbNodes->setChecked(global.DisplayNodes());
  cbStressPoints->setChecked(global.DisplayStressPoints());
  cbDisabledStructures->setChecked(global.DisplayDisabledStructures());
  cbReactionForces->setChecked(global.DisplayReactionForces());
}

// Writes the same values whatever justView is; the flag is just handed on to the handler.
void TFrmSettingsDialog::OnApplyClick(bool justView) {
  if (FOpenGLRenderSettings) {
    FOpenGLRenderSettings->FSymbolSize = PositionToSymbolSize(tbSymbolSize->value(), tbSymbolSize->maximum());
    FOpenGLRenderSettings->FDiffuseFactor =
        PositionToDiffuseFactor(tbDiffuseShading->value(), tbDiffuseShading->maximum());
    // Takes the stored mode number rather than the row. An empty list has no current row and
    // leaves the mode alone.
    if (cbFSAA->currentIndex() >= 0) FOpenGLRenderSettings->SetAAMode(cbFSAA->currentData().toInt());
    // Hardware modes count from 1 and rows from 0, so the first method is stored as 1.
    FOpenGLRenderSettings->SetHardwareMode(cbMethod->currentIndex() + 1);
  }
  TManipulatorSettings& mouse = TManipulatorSettings::Instance();
  mouse.SetPanDefault(rbPan->isChecked());
  mouse.SetMiddleMouseInvertMan(rbSwitchPanRotate->isChecked());
  visualization::TGlobalSettings& global = visualization::TGlobalSettings::Instance();
  global.SetStressForNonporus(cbStressForNonporus->isChecked());
  global.SetDisplayNodes(cbNodes->isChecked());
  global.SetDisplayStressPoints(cbStressPoints->isChecked());
  global.SetDisplayDisabledStructures(cbDisabledStructures->isChecked());
  global.SetDisplayReactionForces(cbReactionForces->isChecked());
  // Called last, so the handler sees every new value. Without a colour manager it is not called,
  // though the settings above are still written.
  if (FOnApply && FColorManager) FOnApply(*FColorManager, FOpenGLRenderSettings, justView);
}

// Undoes the colours, which are the one thing changed while the dialog is open. The manager gets
// its old contents back before the handler is told to refresh the view, and the base class then
// closes the dialog.
void TFrmSettingsDialog::reject() {
  if (FColorManager && FBackupColorManager) {
    FColorManager->Assign(*FBackupColorManager);
    if (FOnApply) FOnApply(*FBackupColorManager, FOpenGLRenderSettings, true);
  }
  QDialog::reject();
}

void TFrmSettingsDialog::FillColorTree() {
  TreeColors->clear();
  if (!FColorManager) return;
  std::vector<int> order;
  for (int i = 0; i < FColorManager->Count(); ++i) order.push_back(i);
  // Sorts slot numbers, not the manager's slots, which keep their places. Being stable, it leaves
  // colours with equal names in slot order.
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return FColorManager->GetColorName(a) < FColorManager->GetColorName(b); });
  const auto& groups = plot::ColorGroupCaptions();
  for (int g = 0; g < plot::kColorGroupCount; ++g) {
    auto* group = new QTreeWidgetItem(TreeColors, {QString::fromStdString(groups[static_cast<std::size_t>(g)])});
    group->setData(0, kGroupRole, true);
    for (const int colorSlot : order) {
      const std::string caption = FColorManager->GetColorName(colorSlot);
      // Groups are bits, so a colour with the bits of groups 0 and 2 appears under both headings.
      // Slots without a name are not listed.
      if (caption.empty() || !(FColorManager->GetColorGroup(colorSlot) & plot::Bit(static_cast<plot::TColorGroups>(g))))
        continue;
      auto* item = new QTreeWidgetItem(group, {QString::fromStdString(caption)});
      item->setData(0, kSlotRole, colorSlot);
      item->setData(0, kGroupRole, false);
    }
  }
  TreeColors->expandAll();
  RepaintColorTree();
}

// Goes through every item, since one slot may appear in several groups and each copy needs the new
// swatch. Just the icons change, so selection and expansion survive. The callers check that there
// is a colour manager first.
void TFrmSettingsDialog::RepaintColorTree() {
  for (int g = 0; g < TreeColors->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = TreeColors->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i) {
      QTreeWidgetItem* item = group->child(i);
      item->setIcon(
          0, Swatch(plot::gui::TQPainterCanvas::ToQColor(FColorManager->GetColor(item->data(0, kSlotRole).toInt()))));
    }
  }
}

void TFrmSettingsDialog::OnChangeColorClick() {
  if (!FColorManager) return;
  const QList<QTreeWidgetItem*> selected = TreeColors->selectedItems();
  // Headings carry no slot, so they must be turned away before the slot is read.
  if (selected.isEmpty() || selected.front()->data(0, kGroupRole).toBool()) return;
  const int colorSlot = selected.front()->data(0, kSlotRole).toInt();
  const QColor current = plot::gui::TQPainterCanvas::ToQColor(FColorManager->GetColor(colorSlot));
  // Red 255, green 128 and blue 0 pack into 255 + 128 * 256 = 33023; any transparency is dropped.
  // The value goes straight into the manager, before OK or Apply.
  if (const std::optional<QColor> chosen = ChooseColor ? ChooseColor(current) : std::nullopt) {
    // Colour values keep red in the low byte.
    FColorManager->SetColor(colorSlot, chosen->red() | (chosen->green() << 8) | (chosen->blue() << 16));
  }
  RepaintColorTree();
}

void TFrmSettingsDialog::OnDefaultColorsClick() {
  if (!FColorManager) return;
  // Takes effect in the manager at once, like a single change, and Cancel undoes it from the same
  // copy.
  FColorManager->SetDefaultColors();
  RepaintColorTree();
}

}  // namespace vrk::views
