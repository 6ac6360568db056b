/*
 * Chooses, builds and drops the editing control shown beside a property tree, and implements the
 * control that edits a curve of x/y points. A focused property goes to SetActiveMaterialProperty,
 * which keeps the current control if it supports the property and otherwise looks up a factory by
 * property name and material class. In the XY-list control the chart series is the working copy:
 * cell edits and buttons change the series, the grid mirrors it, and WriteGridToProperty stores it
 * in the property. Registry and current control live in one static state without locking, so all
 * calls belong on the user-interface thread.
 */
#include "views/gui/materials/material_property_controls.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "materials/base/material_declarations.h"
#include "materials/base/material_parameter.h"
#include "materials/kinds/material_types.h"
#include "materials/structures/anchor_materials.h"
#include "materials/structures/beam_materials.h"
#include "materials/structures/plate_materials.h"
#include "objectmodel/table_property.h"
#include "plot/gui/qpainter_canvas.h"
#include "plot/rich_text.h"
#include "runtime/format_settings.h"
#include "runtime/gui/translate_component.h"
#include "runtime/number_format.h"

namespace vrk::views::gui::materials {

namespace mat = vrk::materials;
namespace om = vrk::objectmodel;
namespace un = vrk::runtime::units;
using runtime::gui::Tr;

namespace {

// Parent is a QPointer, so it turns null if the panel is destroyed. CurrentProperty and
// CurrentClass record the last focus even when no control fitted it, so they can be set while
// Current is null.
struct TControlsState {
  std::vector<std::unique_ptr<TMaterialPropertyControlFactory>> Factories;
  QPointer<QWidget> Parent;
  std::unique_ptr<TMaterialPropertyControl> Current;
  const om::TVrkIntrinsicProperty* CurrentProperty = nullptr;
  mat::TVrkMaterialClass CurrentClass = nullptr;
  bool StandardRegistered = false;
};

TControlsState& ControlsState() {
  static TControlsState state;
  return state;
}

// The factory is filed under the description of the parameter kind, and GetFactoryFor compares
// that text with the property's name. The two must stay equal, or the property gets no control.
void RegisterXYList(mat::TVrkMaterialClass materialClass, mat::TMatPropKind kind, const char* x, const char* y,
                    un::TUnit xUnit, un::TUnit yUnit) {
  ControlsState().Factories.push_back(std::make_unique<TMPXYListFactory>(
      materialClass, std::string(mat::ParameterInfoOf(kind).Description), x, y, xUnit, yUnit));
}

// Runs on each lookup but registers only once. Factories that were added before the first lookup
// stand ahead of these in the list and therefore win over them for the same name.
void RegisterStandardFactories() {
  TControlsState& state = ControlsState();
  if (state.StandardRegistered) return;
  state.StandardRegistered = true;
  const mat::TVrkMaterialClass spring = &mat::TMatSpring::StaticClass();
  const mat::TVrkMaterialClass beam = &mat::TMatBeam::StaticClass();
  const mat::TVrkMaterialClass plate = &mat::TMatPlate3D::StaticClass();
  RegisterXYList(spring, mat::ppXYListNu, "u", "F", un::unLength, un::unForce);
  RegisterXYList(beam, mat::ppXYListNEpsilon, "ε", "N", un::unDummy, un::unForce);
  RegisterXYList(beam, mat::ppXYListMYYKappa, "κ_2#", "M_2#", un::unPerLength, un::unMomentOfForce);
  RegisterXYList(beam, mat::ppXYListMZZKappa, "κ_3#", "M_3#", un::unPerLength, un::unMomentOfForce);
  RegisterXYList(plate, mat::ppXYListNXXEpsilonXX, "ε_1#", "N_1#", un::unDummy, un::unLinload);
  RegisterXYList(plate, mat::ppXYListNYYEpsilonYY, "ε_2#", "N_2#", un::unDummy, un::unLinload);
  RegisterXYList(plate, mat::ppXYListQXYGammaXX, "γ_12#", "Q_12#", un::unLength, un::unLinload);
  RegisterXYList(plate, mat::ppXYListQXZPsiXX, "γ_13#", "Q_13#", un::unLength, un::unLinload);
  RegisterXYList(plate, mat::ppXYListQYZPsiYX, "γ_23#", "Q_23#", un::unLength, un::unLinload);
  RegisterXYList(plate, mat::ppXYListMXXKappaXX, "κ_11#", "M_11#", un::unLength, un::unBendingMomentPerLength);
  RegisterXYList(plate, mat::ppXYListMYYKappaYY, "κ_22#", "M_22#", un::unLength, un::unBendingMomentPerLength);
  RegisterXYList(plate, mat::ppXYListMXYKappaXY, "κ_12#", "M_12#", un::unLength, un::unBendingMomentPerLength);
}

// A property's parameter kind: from its material declaration, or the
// parameter it shows; ppNull otherwise.
mat::TMatPropKind KindOf(const om::TVrkIntrinsicProperty& property) {
  if (const auto* declaration = dynamic_cast<const mat::TMaterialIntrinsicPropertyDeclaration*>(property.Declaration()))
    return declaration->MatPropKind();
  if (const auto* declaration =
          dynamic_cast<const mat::TMaterialEnumerationIntrinsicPropertyDeclaration*>(property.Declaration()))
    return declaration->MatPropKind();
  // Reached only when the declaration is of neither material type; then the parameter shown by the
  // property decides.
  if (const auto* parameter = dynamic_cast<const mat::TIPMatParameter*>(&property))
    if (parameter->Parameter() != nullptr) return parameter->Parameter()->ParameterType();
  return mat::ppNull;
}

// The two header rows draw their rich texts (subscripts of the headers).
class TXYHeaderDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Besides the two header rows, column 0 with the point numbers also takes the header look; only
  // the x and y cells of the points are painted the standard way.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.row() >= 2 && index.column() >= 1) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // The view uses the same painter for its other cells, so changes made through the canvas have
    // to be undone.
    painter->save();
    painter->fillRect(option.rect, option.palette.color(QPalette::Button));
    plot::gui::TQPainterCanvas canvas(*painter);
    plot::TCanvasFont font;
    font.Name = option.font.family().toStdString();
    // QFontInfo gives the real pixel size, whereas QFont::pixelSize() returns -1 for a font whose
    // size was set in points.
    font.Height = -QFontInfo(option.font).pixelSize();
    canvas.SetFont(font);
    const QRect r = option.rect;
    plot::DrawRichTextInRect(canvas, {r.left(), r.top(), r.right(), r.bottom()}, index.data().toString().toStdString(),
                             plot::pCenterX, 2, false, false);
    painter->restore();
  }
};

// Use value only when the result is true. The finite check turns away infinities and NaN, which
// would spoil the axis ranges computed from the points.
bool ReadGridNumber(const QString& text, double& value) {
  return runtime::TryStrToFloat(text.toStdString(), value, runtime::UserFormatSettings()) && std::isfinite(value);
}

}  // namespace

// ---- controls and factories ----

bool TMaterialPropertyControl::Supports(const mat::TVrkMaterial* material,
                                        const om::TVrkIntrinsicProperty* property) const {
  // The very same material object is required, not just one of the same class, because the control
  // keeps a pointer to it.
  if (material != FMaterial || property == nullptr) return false;
  const std::vector<mat::TMatPropKind> kinds = GetSupportedMatPropKinds();
  return std::find(kinds.begin(), kinds.end(), KindOf(*property)) != kinds.end();
}

// The creating function captures nothing. Create passes the factory itself along, and the control
// gets its headers and units from it by a dynamic_cast.
TMPXYListFactory::TMPXYListFactory(mat::TVrkMaterialClass materialClass, std::string intrinsicPropertyName,
                                   std::string xHeader, std::string yHeader, un::TUnit xUnitType, un::TUnit yUnitType)
    : TMaterialPropertyControlFactory(
          materialClass, std::move(intrinsicPropertyName),
          [](mat::TVrkMaterial* material, om::TVrkIntrinsicProperty* property,
             const TMaterialPropertyControlFactory& factory, QWidget* parent, bool readOnly) {
            return std::make_unique<TMaterialPropertyXYList>(material, property, factory, parent, readOnly);
          }),
      FXHeader(std::move(xHeader)),
      FYHeader(std::move(yHeader)),
      FXUnitType(xUnitType),
      FYUnitType(yUnitType) {}

void TMaterialPropertyControls::RegisterFactory(std::unique_ptr<TMaterialPropertyControlFactory> factory) {
  ControlsState().Factories.push_back(std::move(factory));
}

// Only remembers the panel. A control that already exists stays in the panel it was built in.
void TMaterialPropertyControls::SetParentControl(QWidget* parent) { ControlsState().Parent = parent; }

QWidget* TMaterialPropertyControls::ParentControl() { return ControlsState().Parent.data(); }

// The name must match exactly, while the class may be an ancestor of the material's. The first
// match wins, so a factory for a derived class has to be registered before one for its base with
// the same name. The pointer stays valid when more factories are added, as the list holds them by
// unique_ptr.
const TMaterialPropertyControlFactory* TMaterialPropertyControls::GetFactoryFor(
    const om::TVrkIntrinsicProperty* property, mat::TVrkMaterialClass materialClass) {
  if (property == nullptr || materialClass == nullptr) return nullptr;
  RegisterStandardFactories();
  const std::string name = property->GetName();
  for (const auto& factory : ControlsState().Factories)
    if (factory->IntrinsicPropertyName() == name && materialClass->InheritsFrom(factory->MaterialClass()))
      return factory.get();
  return nullptr;
}

void TMaterialPropertyControls::SetActiveMaterialProperty(mat::TVrkMaterial* material,
                                                          om::TVrkIntrinsicProperty* property, bool readOnly) {
  TControlsState& state = ControlsState();
  // A null argument leaves the current control standing; ReleaseCurrentControl is the call that
  // removes it.
  if (property == nullptr || material == nullptr) return;
  const mat::TVrkMaterialClass materialClass = &material->ClassType();
  // Focus coming back to the same property keeps the control, with the points typed into it.
  if (property == state.CurrentProperty && materialClass == state.CurrentClass) return;
  // TMaterialPropertyXYList does not override the empty list of supported kinds, so Supports is
  // false for it and it is rebuilt for each newly focused property.
  if (state.Current != nullptr && !state.Current->Supports(material, property)) state.Current.reset();
  // Stored before the lookup and whatever its outcome, so that a property without a control is not
  // looked up again while it keeps the focus.
  state.CurrentProperty = property;
  state.CurrentClass = materialClass;
  if (state.Current == nullptr && state.Parent != nullptr)
    if (const TMaterialPropertyControlFactory* factory = GetFactoryFor(property, materialClass))
      state.Current = factory->Create(material, property, state.Parent.data(), readOnly);
  // Runs for a reused control as well as for a new one. A new control gets the call only if its
  // hook was already set during creation.
  if (state.Current != nullptr && state.Current->OnChangeActiveProperty)
    state.Current->OnChangeActiveProperty(property);
  // Without a control the panel folds away to width 0. The XY-list constructor gives it its width
  // again.
  if (state.Current == nullptr && state.Parent != nullptr) state.Parent->setFixedWidth(0);
}

// Besides the control, the remembered property and class must be cleared. Otherwise focusing the
// same property again would hit the early return in SetActiveMaterialProperty and show nothing.
void TMaterialPropertyControls::ReleaseCurrentControl() {
  TControlsState& state = ControlsState();
  state.Current.reset();
  state.CurrentProperty = nullptr;
  state.CurrentClass = nullptr;
  if (state.Parent != nullptr) state.Parent->setFixedWidth(0);
}

TMaterialPropertyControl* TMaterialPropertyControls::CurrentControl() { return ControlsState().Current.get(); }

// ---- the XY-list control ----

TMaterialPropertyXYList::TMaterialPropertyXYList(mat::TVrkMaterial* material, om::TVrkIntrinsicProperty* property,
                                                 const TMaterialPropertyControlFactory& factory, QWidget* parent,
                                                 bool readOnly)
    : TMaterialPropertyControl(material, property, factory, readOnly) {
  FFrame = new QWidget(parent);
  FFrame->setObjectName("frMaterialPropertyXYList");
  FFrame->resize(273, 464);
  // The fixed width reopens a panel that was folded to 0. The panel's layout is created by the
  // first control and reused by later ones, since a widget can have only one.
  if (parent != nullptr) {
    parent->setFixedWidth(273);
    if (parent->layout() == nullptr) new QVBoxLayout(parent);
    parent->layout()->setContentsMargins(0, 0, 0, 0);
    parent->layout()->addWidget(FFrame);
  }
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setBackgroundBrush(Qt::white);
  FSeries = new QLineSeries(chart);
  FSeries->setPointsVisible(true);
  FSeries->setMarkerSize(7);
  chart->addSeries(FSeries);
  // Default axes are made to suit the series already in the chart, so this has to follow
  // addSeries. Their ranges are set later by UpdateDeleteButton.
  chart->createDefaultAxes();
  for (QAbstractAxis* axis : chart->axes()) axis->setLabelsVisible(false);
  FChart = new QChartView(chart, FFrame);
  FChart->setObjectName("ChartNonLinear");
  FChart->setFixedHeight(209);
  FChart->setRenderHint(QPainter::Antialiasing);

  FGrid = new QTableWidget(FFrame);
  FGrid->setObjectName("StringGridNonLinear");
  FGrid->setColumnCount(3);
  FGrid->horizontalHeader()->hide();
  FGrid->verticalHeader()->hide();
  // Three columns of 81 take 243 pixels, which fits the 257 left of the frame's 273 after the
  // margins of 8 on both sides.
  for (int c = 0; c < 3; ++c) FGrid->setColumnWidth(c, 81);
  FGrid->verticalHeader()->setDefaultSectionSize(21);
  // The view does not take ownership of a delegate, so the grid is made its parent to have it
  // deleted.
  FGrid->setItemDelegate(new TXYHeaderDelegate(FGrid));

  auto* buttons = new QWidget(FFrame);
  buttons->setObjectName("pnlChartButtons");
  buttons->setFixedHeight(30);
  FInsert = new QPushButton(Tr("&Insert"), buttons);
  FInsert->setObjectName("btnInsert");
  FAdd = new QPushButton(Tr("&Add"), buttons);
  FAdd->setObjectName("btnAdd");
  FDelete = new QPushButton(Tr("&Delete"), buttons);
  FDelete->setObjectName("btnDelete");
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(8, 2, 8, 2);
  for (QPushButton* button : {FInsert, FAdd, FDelete}) {
    button->setFixedSize(81, 22);
    buttonRow->addWidget(button);
  }
  auto* layout = new QVBoxLayout(FFrame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FChart);
  auto* gridBox = new QVBoxLayout;
  gridBox->setContentsMargins(8, 8, 8, 8);
  gridBox->addWidget(FGrid);
  layout->addLayout(gridBox, 1);
  layout->addWidget(buttons);

  // Header cells: the factory's headers and the units of the material's
  // presentation converter.
  const auto* xy = dynamic_cast<const TMPXYListFactory*>(&factory);
  // Gives an empty text without a material or converter, so that the unit cell then reads "[]".
  const auto symbol = [&](un::TUnit unit) -> std::string {
    un::TUnitConverter* converter = material != nullptr ? material->PresentationUnitConverter() : nullptr;
    return converter != nullptr ? converter->GetUnit(unit).SymbolicProjectUnit() : std::string();
  };
  // The headers are ordinary grid rows 0 and 1, so the point with index i stands in row i + 2. All
  // methods below rely on this offset.
  FGrid->setRowCount(2);
  const std::string headers[2][3] = {{"", xy != nullptr ? xy->XHeader() : "x", xy != nullptr ? xy->YHeader() : "y"},
                                     {"", "[" + (xy != nullptr ? symbol(xy->XUnitType()) : std::string()) + "]",
                                      "[" + (xy != nullptr ? symbol(xy->YUnitType()) : std::string()) + "]"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(headers[r][c]));
      // Enabled only: a header cell can be neither edited nor selected.
      item->setFlags(Qt::ItemIsEnabled);
      FGrid->setItem(r, c, item);
    }

  // FFrame is the context of these connections, so they end with the frame and the captured this
  // is not called afterwards. cellChanged is connected only after the header cells are filled.
  QObject::connect(FInsert, &QPushButton::clicked, FFrame, [this] { Insert(); });
  QObject::connect(FAdd, &QPushButton::clicked, FFrame, [this] { Add(); });
  QObject::connect(FDelete, &QPushButton::clicked, FFrame, [this] { Delete(); });
  QObject::connect(FGrid, &QTableWidget::cellChanged, FFrame,
                   [this](int row, int column) { CellTextSet(row, column); });
  for (QPushButton* button : {FInsert, FAdd, FDelete}) button->setEnabled(!readOnly);
  // Has to follow the loop above: loading ends in UpdateDeleteButton, which sets the Delete button
  // anew by the number of points.
  LoadFromProperty();
  if (PropertyReadOnly() || readOnly) {
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionMode(QAbstractItemView::NoSelection);
  }
  // The grid's exit writes the list.
  struct TExitFilter : QObject {
    TMaterialPropertyXYList* Control;
    explicit TExitFilter(TMaterialPropertyXYList* control, QObject* parent) : QObject(parent), Control(control) {}
    // Returning false lets the grid handle the event as usual after the list is written.
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::FocusOut) Control->WriteGridToProperty();
      return false;
    }
  };
  FGrid->installEventFilter(new TExitFilter(this, FGrid));
  FFrame->show();
}

// If the panel was destroyed first, it took the frame with it and the QPointer is null, so nothing
// is deleted twice.
TMaterialPropertyXYList::~TMaterialPropertyXYList() { delete FFrame.data(); }

// Null when there is no property or it is not an XY list. Loading then shows no points and writing
// does nothing.
om::TIPXYList* TMaterialPropertyXYList::XYList() const { return dynamic_cast<om::TIPXYList*>(FMaterialProperty); }

bool TMaterialPropertyXYList::PropertyReadOnly() const {
  return FMaterialProperty == nullptr || FMaterialProperty->ReadOnly();
}

std::vector<std::pair<double, double>> TMaterialPropertyXYList::Points() const {
  std::vector<std::pair<double, double>> points;
  for (const QPointF& p : FSeries->points()) points.emplace_back(p.x(), p.y());
  return points;
}

// The row must exist already; point is the number shown, counted from 1, so the third point is
// number 3 in row 4. Setting an item fires cellChanged, and without the flag CellTextSet would
// read the formatted text back into the point. The flag's former value is restored, not cleared,
// because LoadFromProperty calls this while it holds the flag itself.
void TMaterialPropertyXYList::SetRow(int row, int point, double x, double y) {
  const bool updating = FIsUpdating;
  FIsUpdating = true;
  auto* number = new QTableWidgetItem(QString::number(point));
  number->setFlags(Qt::ItemIsEnabled);
  FGrid->setItem(row, 0, number);
  FGrid->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(mat::FormatMaterialValue(x))));
  FGrid->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(mat::FormatMaterialValue(y))));
  for (int c = 1; c <= 2; ++c) FGrid->item(row, c)->setTextAlignment(Qt::AlignCenter);
  FIsUpdating = updating;
}

// Replaces both the series and the grid rows, so points not yet written to the property are lost.
void TMaterialPropertyXYList::LoadFromProperty() {
  FIsUpdating = true;
  FSeries->clear();
  const om::TIPXYList* list = XYList();
  const int count = list != nullptr ? list->RowCount() : 0;
  FGrid->setRowCount(2 + count);
  for (int i = 0; i < count; ++i) {
    SetRow(2 + i, i + 1, list->GetX(i), list->GetY(i));
    FSeries->append(list->GetX(i), list->GetY(i));
  }
  FIsUpdating = false;
  UpdateDeleteButton();
}

// Also fits the axes, so it must be called after each change of the series, not only when the
// number of points changes. Delete needs at least three points, so that two remain.
void TMaterialPropertyXYList::UpdateDeleteButton() {
  FDelete->setEnabled(FSeries->count() >= 3 && !PropertyReadOnly() && !FReadOnly);
  // The chart follows the points: the axes span them, with a margin.
  if (FSeries->count() == 0 || FSeries->chart() == nullptr) return;
  double minX = FSeries->at(0).x(), maxX = minX, minY = FSeries->at(0).y(), maxY = minY;
  for (const QPointF& p : FSeries->points()) {
    minX = std::min(minX, p.x());
    maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y());
    maxY = std::max(maxY, p.y());
  }
  const auto span = [](double low, double high) {
    // Values from 0 to 10 get a margin of 0.5 and an axis from -0.5 to 10.5. If all values are
    // equal, say 4, a margin of 1 gives 3 to 5 instead of an axis of no length.
    const double margin = high > low ? (high - low) * 0.05 : 1.0;
    return std::make_pair(low - margin, high + margin);
  };
  const auto [x0, x1] = span(minX, maxX);
  const auto [y0, y1] = span(minY, maxY);
  const QList<QAbstractAxis*> horizontal = FSeries->chart()->axes(Qt::Horizontal);
  const QList<QAbstractAxis*> vertical = FSeries->chart()->axes(Qt::Vertical);
  if (!horizontal.isEmpty()) horizontal.front()->setRange(x0, x1);
  if (!vertical.isEmpty()) vertical.front()->setRange(y0, y1);
}

// Handles only edits of x and y cells; changes made by SetRow are kept out by the flag.
void TMaterialPropertyXYList::CellTextSet(int row, int column) {
  if (FIsUpdating || row < 2 || (column != 1 && column != 2)) return;
  const int point = row - 2;
  // A row may have no point in the series, and at() must not be called beyond its end.
  if (point >= FSeries->count()) return;
  const QPointF current = FSeries->at(point);
  double value = 0;
  if (!ReadGridNumber(FGrid->item(row, column)->text(), value)) {
    // Not a number: refused, the cell shows the point again.
    SetRow(row, point + 1, current.x(), current.y());
    return;
  }
  // Only the edited coordinate changes. The cell keeps the text as typed, while the series holds
  // the number read from it.
  FSeries->replace(point, column == 1 ? QPointF(value, current.y()) : QPointF(current.x(), value));
  UpdateDeleteButton();
}

// Takes the numbers from the series, not from the cells, so rounding in the displayed text does
// not reach the property. The values are stored in pairs: points (0, 0) and (2, 5) become 0, 0, 2,
// 5.
void TMaterialPropertyXYList::WriteGridToProperty() {
  om::TIPXYList* list = XYList();
  if (list == nullptr || PropertyReadOnly() || FReadOnly) return;
  std::vector<double> values;
  for (const QPointF& p : FSeries->points()) {
    values.push_back(p.x());
    values.push_back(p.y());
  }
  list->SetValues(values);
}

void TMaterialPropertyXYList::SelectPoint(int index) { FGrid->setCurrentCell(2 + index, 1); }

// Continues the curve by repeating its last step: after (1, 10) and (3, 14) comes (5, 18). With
// fewer than two points there is no step, and the new point is (0, 0).
void TMaterialPropertyXYList::Add() {
  const int n = FSeries->count();
  QPointF point(0, 0);
  if (n >= 2) {
    const QPointF last = FSeries->at(n - 1);
    const QPointF before = FSeries->at(n - 2);
    point = QPointF(last.x() + (last.x() - before.x()), last.y() + (last.y() - before.y()));
  }
  FSeries->append(point);
  FGrid->setRowCount(FGrid->rowCount() + 1);
  // The series has already grown here, so its count is the number of the new point.
  SetRow(FGrid->rowCount() - 1, FSeries->count(), point.x(), point.y());
  FGrid->setCurrentCell(FGrid->rowCount() - 1, 1);
  UpdateDeleteButton();
}

// Puts a point halfway between the current one and its predecessor. For the first point the origin
// serves as predecessor: before (4, 10) comes (2, 5). Nothing happens if a header row is current
// or there is no current row, which makes k negative.
void TMaterialPropertyXYList::Insert() {
  const int k = FGrid->currentRow() - 2;
  if (k < 0 || k >= FSeries->count()) return;
  const QPointF next = FSeries->at(k);
  QPointF previous(0, 0);
  if (k == 0) {
    // A first point at x = 0 or below leaves no room between the origin and itself.
    if (!(next.x() > 1e-10)) return;
  } else {
    previous = FSeries->at(k - 1);
  }
  // Points with practically the same x are refused, as the middle would share that x too.
  if (std::fabs(next.x() - previous.x()) <= 1e-10) return;
  const QPointF middle((previous.x() + next.x()) / 2, (previous.y() + next.y()) / 2);
  FSeries->insert(k, middle);
  FGrid->setRowCount(FGrid->rowCount() + 1);
  // The points from k on have moved down a row and changed number, so the rows are written again
  // from the series.
  for (int i = 0; i < FSeries->count(); ++i) SetRow(2 + i, i + 1, FSeries->at(i).x(), FSeries->at(i).y());
  FGrid->setCurrentCell(2 + k, 1);
  UpdateDeleteButton();
}

// Checks the limit of two points itself, so a direct call keeps it as well as the button does.
void TMaterialPropertyXYList::Delete() {
  const int k = FGrid->currentRow() - 2;
  if (FSeries->count() <= 2 || k < 0 || k >= FSeries->count()) return;
  FSeries->remove(k);
  // The remaining points are written from the top and then the surplus last row is cut. Deleting
  // one of four points rewrites rows 2 to 4 and leaves 5 rows.
  for (int i = 0; i < FSeries->count(); ++i) SetRow(2 + i, i + 1, FSeries->at(i).x(), FSeries->at(i).y());
  FGrid->setRowCount(2 + FSeries->count());
  UpdateDeleteButton();
}

}  // namespace vrk::views::gui::materials
