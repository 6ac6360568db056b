/*
 * Builds the editing frames of the filter dialog and moves values between filters and controls.
 * TFilter picks a frame by the dynamic type of its filter and owns both. The form lends the shown
 * tab's frame to FPage: TabChanged attaches and fills it, TabChanging reads it back and detaches
 * it, and FShownTab holds the entry on the page, or -1 for none. Edits therefore reach a filter
 * when its tab is left or applied, not while the user types. A frame must be filled before it is
 * read, since reading takes whatever the controls hold.
 */
#include "tables/gui/filter_form.h"

#include <cxxabi.h>

#include <QBoxLayout>
#include <QFormLayout>
#include <QPainter>
#include <QScreen>
#include <QStylePainter>
#include <cstdlib>

#include "plot/gui/qpainter_canvas.h"
#include "plot/rich_text.h"
#include "reports/rich_text_conversions.h"
#include "runtime/errors.h"
#include "runtime/gui/form_placement.h"
#include "runtime/gui/translate_component.h"
#include "runtime/translation.h"

namespace vrk::tables::gui {

namespace {

QString Ui(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// The name is cut after its last "::": in "vrk::tables::TValueFilter" rfind gives 11, and the text
// from 13 is "TValueFilter". When demangling fails, the raw name is used.
std::string ClassNameOf(const TBaseFilter& filter) {
  const char* mangled = typeid(filter).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
  // __cxa_demangle allocates with malloc, so the buffer goes back through free, which also accepts
  // null; name already holds its own copy.
  std::free(demangled);
  const std::size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Tabs whose captions are rich texts, centred.
class TRichTabBar : public QTabBar {
 public:
  explicit TRichTabBar(QWidget* parent) : QTabBar(parent) {}

 protected:
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    const int dpi = screen() != nullptr ? static_cast<int>(screen()->logicalDotsPerInch()) : 96;
    // Scales 24 pixels at 96 dpi, adding half the divisor to round: 120 dpi gives 2928 / 96 = 30.
    // The width stays as Qt measures it from the raw caption.
    size.setHeight((24 * dpi + 48) / 96);
    return size;
  }
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
      QStyleOptionTab option;
      initStyleOption(&option, i);
      // The style draws the bare tab; the caption follows through DrawRichTextInRect, which
      // interprets its markup.
      option.text.clear();
      painter.drawControl(QStyle::CE_TabBarTabShape, option);
      plot::gui::TQPainterCanvas canvas(painter);
      plot::TCanvasFont font;
      font.Name = this->font().family().toStdString();
      // Passed as a negative height, ascent plus descent less 2: 12 and 3 give -13. The lower
      // limit of 1 keeps a tiny font from giving zero or a positive number.
      font.Height = -std::max(1, QFontMetrics(this->font()).ascent() + QFontMetrics(this->font()).descent() - 2);
      canvas.SetFont(font);
      canvas.SetFontColor(plot::clWindowText);
      canvas.SetBrushStyle(plot::TBrushStyle::bsClear);
      // QRect::right() and bottom() name the last pixel inside, hence the added 1: a tab at 0 that
      // is 80 wide has right() 79 and passes 80.
      const QRect r = tabRect(i);
      plot::DrawRichTextInRect(canvas, {r.left(), r.top(), r.right() + 1, r.bottom() + 1}, tabText(i).toStdString(),
                               plot::pCenterX, 2, false, false);
    }
  }
};

}  // namespace

// ---- value frame ----

TFilterValueFrame::TFilterValueFrame(QWidget* parent) : TFilterBaseFrame(parent) {
  auto* layout = new QVBoxLayout(this);
  rbStartFrom = new QGroupBox(Ui("Filter on"), this);
  // Qt makes radio buttons with the same parent exclusive, so each pair needs its own group box as
  // parent; otherwise choosing an action would clear the start choice.
  rbCurrentState = new QRadioButton(Ui("Current state"), rbStartFrom);
  rbWholeModel = new QRadioButton(Ui("Whole model"), rbStartFrom);
  auto* startLayout = new QVBoxLayout(rbStartFrom);
  startLayout->addWidget(rbCurrentState);
  startLayout->addWidget(rbWholeModel);
  layout->addWidget(rbStartFrom);

  rgDirection = new QGroupBox(Ui("Action"), this);
  rbDisable = new QRadioButton(Ui("Disable items"), rgDirection);
  rbEnable = new QRadioButton(Ui("Enable items"), rgDirection);
  auto* directionLayout = new QVBoxLayout(rgDirection);
  directionLayout->addWidget(rbDisable);
  directionLayout->addWidget(rbEnable);
  layout->addWidget(rgDirection);

  gbData = new QGroupBox(Ui("Data"), this);
  auto* data = new QFormLayout(gbData);
  lblFilterTypeCaption = new QLabel(Ui("Filter type"), gbData);
  lblfilterType = new TRichTextLabel(gbData);
  lblMinValue = new TRichTextLabel(gbData);
  lbMaxValue = new TRichTextLabel(gbData);
  data->addRow(lblFilterTypeCaption, lblfilterType);
  data->addRow(new QLabel(Ui("Minimum value"), gbData), lblMinValue);
  data->addRow(new QLabel(Ui("Maximum value"), gbData), lbMaxValue);
  layout->addWidget(gbData);

  auto* compare = new QGroupBox(Ui("Filter"), this);
  auto* compareLayout = new QHBoxLayout(compare);
  cbCompare = new QComboBox(compare);
  cbCompare->addItems({"<", "=", "<>", ">"});
  edtCompareValue = new runtime::gui::TVrkValueEdit(compare);
  edtCompareValue->SetPrecision(3);
  compareLayout->addWidget(cbCompare);
  compareLayout->addWidget(edtCompareValue, 1);
  layout->addWidget(compare);

  cbWholeItem = new QCheckBox(Ui("All nodes should meet criterion"), this);
  layout->addWidget(cbWholeItem);
  layout->addStretch(1);
}

std::string TFilterValueFrame::Caption() const { return runtime::TranslateUiText("Values"); }

// Throws std::bad_cast for a filter that is not a TValueFilter. Hiding a control here also tells
// ReadFrame to leave its value alone, so a "no question" setting survives the round trip.
void TFilterValueFrame::FillFrame(const TBaseFilter& base) {
  const auto& filter = dynamic_cast<const TValueFilter&>(base);
  rbStartFrom->setVisible(filter.StartPos != fspNoStartQuestion);
  rbCurrentState->setChecked(filter.StartPos != fspNewSelection);
  rbWholeModel->setChecked(filter.StartPos == fspNewSelection);
  rbDisable->setChecked(filter.EnableDisable == fedDisable);
  // This frame has no button for fedBoth, which shows as "Enable items".
  rbEnable->setChecked(filter.EnableDisable != fedDisable);
  lblfilterType->SetText(filter.FilterTypeText);
  lblMinValue->SetText(filter.MinValueText);
  lbMaxValue->SetText(filter.MaxValueText);
  // CompareType counts larger before unequal while the box lists "<>" before ">", so fctLarger, 2,
  // selects item 3.
  static constexpr int kItemOfCompare[] = {0, 1, 3, 2};  // less, equal, larger, unequal
  cbCompare->setCurrentIndex(kItemOfCompare[filter.CompareType]);
  edtCompareValue->SetValue(filter.TestValue);
  cbWholeItem->setVisible(filter.WholeorOne != fwoNoQuestion);
  cbWholeItem->setChecked(filter.WholeorOne == fwoWhole);
}

void TFilterValueFrame::ReadFrame(TBaseFilter& base) {
  auto& filter = dynamic_cast<TValueFilter&>(base);
  // isHidden() reports that FillFrame hid the group itself; isVisible() would also be false while
  // a parent is not on screen, and the choice would be lost.
  if (!rbStartFrom->isHidden()) filter.StartPos = rbWholeModel->isChecked() ? fspNewSelection : fspKeepOldResults;
  filter.EnableDisable = rbEnable->isChecked() ? fedEnable : fedDisable;
  static constexpr TFilterCompareType kCompareOfItem[] = {fctLess, fctEqual, fctUnEqual, fctLarger};
  const int item = cbCompare->currentIndex();
  // currentIndex() is -1 with nothing selected; the range test keeps that out of the array and
  // falls back to fctLess.
  filter.CompareType = item >= 0 && item < 4 ? kCompareOfItem[item] : fctLess;
  edtCompareValue->InterpretText();
  filter.TestValue = edtCompareValue->Value();
  if (!cbWholeItem->isHidden()) filter.WholeorOne = cbWholeItem->isChecked() ? fwoWhole : fwoOne;
}

void TFilterColumnFrame::FillFrame(const TBaseFilter& filter) {
  TFilterValueFrame::FillFrame(filter);
  // Other columns keep the precision of 3 from the base constructor.
  if (dynamic_cast<const TIntegerColumnFilter*>(&filter) != nullptr) edtCompareValue->SetPrecision(0);
}

// ---- coordinate frame ----

TFilterCoordinatesFrame::TFilterCoordinatesFrame(QWidget* parent) : TFilterValueFrame(parent) {
  cbCoordinates = new QComboBox(gbData);
  // The base constructor gave gbData a QFormLayout, which the cast relies on. The box takes the
  // row above the filter type, whose labels are hidden because the box itself says what is tested.
  static_cast<QFormLayout*>(gbData->layout())->insertRow(0, cbCoordinates);
  lblFilterTypeCaption->hide();
  lblfilterType->hide();
  connect(cbCoordinates, &QComboBox::currentIndexChanged, this, [this] { ShowRange(); });
}

std::string TFilterCoordinatesFrame::Caption() const { return runtime::TranslateUiText("Coordinates"); }

// The base must fill first: it writes MinValueText, which serves as the unit for a coordinate
// filter, into the minimum label, and ShowRange then replaces both range labels.
void TFilterCoordinatesFrame::FillFrame(const TBaseFilter& base) {
  TFilterValueFrame::FillFrame(base);
  const auto& filter = dynamic_cast<const TCoordinatesFilter&>(base);
  FModelbounds.Assign(filter.ModelBounds());
  FUnitText = filter.MinValueText;
  // Refilling the box changes its index more than once; with signals blocked, ShowRange runs a
  // single time below, after the right item is selected.
  const QSignalBlocker blocker(cbCoordinates);
  cbCoordinates->clear();
  cbCoordinates->addItems({"X", "Y"});
  if (filter.Is3D()) cbCoordinates->addItem("Z");
  // Coordinates count from 1 and items from 0, so 2 selects item 1, "Y". The clamp turns 0 into
  // "X", and 3 into "Y" when there is no "Z" item.
  cbCoordinates->setCurrentIndex(std::clamp(filter.UsedContourType() - 1, 0, cbCoordinates->count() - 1));
  ShowRange();
}

// Reads the copied bounds, so it can run on a change of item without the filter. X is the default,
// used for item 0 and for no selection.
void TFilterCoordinatesFrame::ShowRange() {
  double minimum = FModelbounds.MinX();
  double maximum = FModelbounds.MaxX();
  if (cbCoordinates->currentIndex() == 1) {
    minimum = FModelbounds.MinY();
    maximum = FModelbounds.MaxY();
  } else if (cbCoordinates->currentIndex() == 2) {
    minimum = FModelbounds.MinZ();
    maximum = FModelbounds.MaxZ();
  }
  lblMinValue->SetText(reports::FloatToRichText(minimum, 4) + " " + FUnitText);
  lbMaxValue->SetText(reports::FloatToRichText(maximum, 4) + " " + FUnitText);
}

void TFilterCoordinatesFrame::ReadFrame(TBaseFilter& base) {
  TFilterValueFrame::ReadFrame(base);
  auto& filter = dynamic_cast<TCoordinatesFilter&>(base);
  const int item = cbCoordinates->currentIndex();
  // Reverses the mapping in FillFrame: items 0, 1 and 2 give 1, 2 and 3, and no selection gives 1.
  filter.SetUsedContourType(item == 1 ? 2 : item == 2 ? 3 : 1);
}

// ---- enumeration frame ----

TFilterEnumFrame::TFilterEnumFrame(QWidget* parent) : TFilterBaseFrame(parent) {
  auto* layout = new QVBoxLayout(this);
  rbStartFrom = new QGroupBox(Ui("Start from"), this);
  rbKeep = new QRadioButton(Ui("Keep current state"), rbStartFrom);
  rbNew = new QRadioButton(Ui("Start new selection"), rbStartFrom);
  auto* startLayout = new QVBoxLayout(rbStartFrom);
  startLayout->addWidget(rbKeep);
  startLayout->addWidget(rbNew);
  layout->addWidget(rbStartFrom);
  rgDirection = new QGroupBox(Ui("Action"), this);
  rbSet = new QRadioButton(Ui("Only set items"), rgDirection);
  rbClear = new QRadioButton(Ui("Only clear items"), rgDirection);
  rbBoth = new QRadioButton(Ui("Both set and clear items"), rgDirection);
  auto* directionLayout = new QVBoxLayout(rgDirection);
  directionLayout->addWidget(rbSet);
  directionLayout->addWidget(rbClear);
  directionLayout->addWidget(rbBoth);
  layout->addWidget(rgDirection);
  auto* options = new QGroupBox(Ui("Options"), this);
  clbOptions = new QListWidget(options);
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(clbOptions);
  layout->addWidget(options, 1);
}

// Lines follow the order of filter.Options(). ReadFrame matches ticks to options by position, so
// the list must stay unsorted.
void TFilterEnumFrame::FillFrame(const TBaseFilter& base) {
  const auto& filter = dynamic_cast<const TEnumColumnFilter&>(base);
  rbStartFrom->setVisible(filter.StartPos != fspNoStartQuestion);
  rbKeep->setChecked(filter.StartPos != fspNewSelection);
  rbNew->setChecked(filter.StartPos == fspNewSelection);
  rbSet->setChecked(filter.EnableDisable == fedEnable);
  rbClear->setChecked(filter.EnableDisable == fedDisable);
  rbBoth->setChecked(filter.EnableDisable == fedBoth);
  clbOptions->clear();
  for (const TEnumColumnFilterValue& option : filter.Options()) {
    // Giving the list as parent appends the item and hands over its ownership, so clear() above
    // frees the former items.
    auto* item = new QListWidgetItem(QString::fromStdString(option.Description), clbOptions);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(option.CheckValue ? Qt::Checked : Qt::Unchecked);
  }
}

void TFilterEnumFrame::ReadFrame(TBaseFilter& base) {
  auto& filter = dynamic_cast<TEnumColumnFilter&>(base);
  if (!rbStartFrom->isHidden()) filter.StartPos = rbNew->isChecked() ? fspNewSelection : fspKeepOldResults;
  // fedBoth is what remains when neither of the first two buttons is checked.
  filter.EnableDisable = rbSet->isChecked() ? fedEnable : rbClear->isChecked() ? fedDisable : fedBoth;
  auto& options = filter.Options();
  // Stops at the shorter of list and options, so a difference in length cannot index past either;
  // options without a line keep their tick.
  for (int i = 0; i < clbOptions->count() && i < static_cast<int>(options.size()); ++i)
    options[static_cast<std::size_t>(i)].CheckValue = clbOptions->item(i)->checkState() == Qt::Checked;
}

// ---- TFilter ----

TFilter::TFilter(std::unique_ptr<TBaseFilter> filter, TFilterFunc filterFunc)
    : FFilter(std::move(filter)), FFilterFunc(std::move(filterFunc)), FFrame(nullptr) {
  // The plain value test comes last because a coordinate filter is a TValueFilter too and would
  // otherwise get the frame without the coordinate box. The coordinate and value frames have fixed
  // captions, so none is set for them.
  if (const auto* enumeration = dynamic_cast<const TEnumColumnFilter*>(FFilter.get())) {
    FFrame = new TFilterEnumFrame();
    FFrame->SetCaption(enumeration->FilterTypeText);
  } else if (const auto* column = dynamic_cast<const TColumnFilter*>(FFilter.get())) {
    FFrame = new TFilterColumnFrame();
    FFrame->SetCaption(column->FilterTypeText);
  } else if (dynamic_cast<const TCoordinatesFilter*>(FFilter.get()) != nullptr) {
    FFrame = new TFilterCoordinatesFrame();
  } else if (dynamic_cast<const TValueFilter*>(FFilter.get()) != nullptr) {
    FFrame = new TFilterValueFrame();
  } else {
    // The destructor does not run after a throwing constructor; no frame exists yet, and the
    // unique_ptr member frees the filter.
    throw runtime::ERuntimeError("Unknown filter: " + ClassNameOf(*FFilter));
  }
  FFrame->hide();
}

// Deleting a widget also takes it off its parent, so this works while the frame is on a page. The
// page must not be destroyed first, as it would free the frame as its child.
TFilter::~TFilter() { delete FFrame; }

void TFilter::ExecuteFilter() {
  if (FFilterFunc) FFilterFunc(*FFilter);
}

// ---- TFilterForm ----

TFilterForm::TFilterForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(Ui("Filter"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  tcMain = new TRichTabBar(this);
  tcMain->setExpanding(false);
  tcMain->setDrawBase(true);
  layout->addWidget(tcMain);
  FPage = new QWidget(this);
  auto* pageLayout = new QVBoxLayout(FPage);
  pageLayout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(FPage, 1);
  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(6, 0, 6, 0);
  btnEnableAll = new QPushButton(Ui("&Show all"), this);
  btnApply = new QPushButton(Ui("&Apply"), this);
  btnClose = new QPushButton(Ui("&Cancel"), this);
  btnApply->setDefault(true);
  buttons->addWidget(btnEnableAll);
  buttons->addStretch(1);
  buttons->addWidget(btnApply);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  btnEnableAll->setVisible(false);
  btnEnableAll->setEnabled(false);
  connect(btnApply, &QPushButton::clicked, this, [this] { ApplyClick(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Ends the dialog without reading the shown frame, so edits on that tab are dropped. The handler
  // runs before done() reports the result.
  connect(btnEnableAll, &QPushButton::clicked, this, [this] {
    if (FOnShowAll) FOnShowAll();
    done(kFilterShowAllResult);
  });
  // currentChanged names just the new tab, so FShownTab supplies the one being left. That frame
  // must be read and detached before the next one joins the page.
  connect(tcMain, &QTabBar::currentChanged, this, [this](int index) {
    TabChanging(FShownTab);
    TabChanged(index);
  });
  runtime::gui::TranslateComponentTexts(this);
  runtime::gui::RestoreFormPlacement(*this, "TFilterForm");
}

TFilterForm::~TFilterForm() {
  runtime::gui::SaveFormPlacement(*this, "TFilterForm");
  // The frames are children of the page while shown: take them back so
  // that their entries free them.
  for (auto& filter : FFilterlist) filter->FilterFrame()->setParent(nullptr);
}

void TFilterForm::SetFilters(TFilterList filters) {
  FFilterlist = std::move(filters);
  if (!CanShow()) return;
  // Removing and adding tabs changes the current index. Unblocked, that would run TabChanging with
  // the old FShownTab and read an unfilled frame into a new filter.
  const QSignalBlocker blocker(tcMain);
  while (tcMain->count() > 0) tcMain->removeTab(0);
  FShownTab = -1;
  for (auto& filter : FFilterlist) {
    runtime::gui::TranslateComponentTexts(filter->FilterFrame());
    tcMain->addTab(QString::fromStdString(filter->FilterFrame()->Caption()));
  }
  // The last tab starts: three filters give index 2. With signals still blocked, TabChanged has to
  // be called by hand to put its frame on the page.
  FStartTab = tcMain->count() - 1;
  tcMain->setCurrentIndex(FStartTab);
  TabChanged(FStartTab);
}

// An index without a tab leaves the shown tab as it is. A valid change goes through the
// currentChanged signal, as a click on the tab does.
void TFilterForm::SetActiveIndex(int index) {
  FStartTab = index;
  if (index < 0 || index >= tcMain->count()) return;
  if (index == tcMain->currentIndex()) return;
  tcMain->setCurrentIndex(index);  // reads the shown frame back first
}

// An empty handler hides and disables the button again.
void TFilterForm::SetOnShowAll(std::function<void()> handler) {
  FOnShowAll = std::move(handler);
  btnEnableAll->setVisible(static_cast<bool>(FOnShowAll));
  btnEnableAll->setEnabled(static_cast<bool>(FOnShowAll));
}

// The filter takes its values while the frame is still attached; then the frame returns to having
// no parent, owned by its TFilter alone. Setting FShownTab to -1 keeps a second call from reading
// it again.
void TFilterForm::TabChanging(int oldIndex) {
  if (oldIndex < 0 || oldIndex >= static_cast<int>(FFilterlist.size())) return;
  TFilter& filter = *FFilterlist[static_cast<std::size_t>(oldIndex)];
  filter.ReadFrame();
  filter.FilterFrame()->hide();
  FPage->layout()->removeWidget(filter.FilterFrame());
  filter.FilterFrame()->setParent(nullptr);
  FShownTab = -1;
}

void TFilterForm::TabChanged(int index) {
  if (index < 0 || index >= static_cast<int>(FFilterlist.size())) return;
  TFilter& filter = *FFilterlist[static_cast<std::size_t>(index)];
  filter.FilterFrame()->setParent(FPage);
  FPage->layout()->addWidget(filter.FilterFrame());
  // setParent hides a widget, so the frame must be shown explicitly after it moves to the page.
  filter.FilterFrame()->show();
  // Filling on each visit brings back the edits stored when the tab was last left.
  filter.FillFrame();
  FShownTab = index;
}

void TFilterForm::ApplyClick() {
  // Takes the focus from the field being edited before its value is read, also when Enter triggers
  // the default button.
  btnApply->setFocus();
  if (FShownTab >= 0) {
    TFilter& filter = *FFilterlist[static_cast<std::size_t>(FShownTab)];
    filter.ReadFrame();
    // The filter function runs while the dialog is still open; accept() follows once it returns.
    // With no tab shown, the dialog just accepts.
    filter.ExecuteFilter();
  }
  accept();
}

}  // namespace vrk::tables::gui
