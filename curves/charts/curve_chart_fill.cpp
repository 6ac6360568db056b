/*
 * Prepares curve data for drawing, for hints and for the curve table. NormalCurveSeries turns a
 * curve's points into drawable values with gaps, and CurveHintText describes one such value.
 * TCurveTable copies a curve into rows it owns, either its step points or the computed values that
 * EnsureComputedCurveData provides, and shows them through a table manager that sees them as raw
 * pointers. Edits go one way: Fill, then DeleteRows, then WriteBack to put the remaining rows into
 * a curve. Whenever the rows change, the pointer list and the columns are rebuilt before the
 * manager is notified.
 */
#include "curves/charts/curve_chart_fill.h"

#include <algorithm>
#include <cmath>

#include "curves/curves_errors.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/units.h"
#include "tables/engine/table_columns.h"

namespace vrk::curves {

namespace {

// Only NaN counts as missing; an infinite coordinate passes as a number.
bool IsNumber(double value) { return !std::isnan(value); }

// A range test on the enumeration: it holds only while the spectrum kinds stay contiguous between
// these two values.
bool IsSpectrumType(TGraphType type) { return type >= gtFourierPower && type <= gtFourierAmplitude; }

}  // namespace

TNormalCurveSeries NormalCurveSeries(const TCurve& curve) {
  TNormalCurveSeries series;
  // NumSteps and the size of Points may differ; the smaller one keeps the indexing below in range.
  const int count = std::min<int>(curve.NumSteps, static_cast<int>(curve.Points.size()));
  for (int i = 0; i < count; ++i) {
    const TPointRec& point = curve.Points[static_cast<std::size_t>(i)];
    // Points of disabled phases add nothing, not even a gap. The index i still counts them, so
    // PointIndex remains an index into curve.Points.
    if (!curve.IsPhaseEnabled(TPhaseNoRec::Create(point.FPhaseNo))) continue;
    if (!IsNumber(point.FCoordinates[XAxis]) || !IsNumber(point.FCoordinates[YAxis])) {
      // A step without a value (a quantity the step lacks) is a gap: no
      // line runs across it as if it had one.
      series.Values.push_back({point.FCoordinates[XAxis], point.FCoordinates[YAxis], true, i});
      continue;
    }
    // A negative index means there is no previous point. Example: points 0 to 2 are in phase 1,
    // points 3 and 4 in phase 2, and point 3 has FPrevPoint 1. The series then shows points 0, 1,
    // 2, a gap at 3, then 1, 3, 4, and PhaseStarts holds the place of point 1.
    const int previous = point.FPrevPoint;
    if (previous >= 0 && previous < count &&
        curve.Points[static_cast<std::size_t>(previous)].FPhaseNo != point.FPhaseNo) {
      series.Values.push_back({point.FCoordinates[XAxis], point.FCoordinates[YAxis], true, i});
      const TPointRec& start = curve.Points[static_cast<std::size_t>(previous)];
      if (IsNumber(start.FCoordinates[XAxis]) && IsNumber(start.FCoordinates[YAxis])) {
        // The repeated value carries the index of the previous point, so a hint on it describes
        // that point and its phase, not the new one.
        series.Values.push_back({start.FCoordinates[XAxis], start.FCoordinates[YAxis], false, previous});
        series.PhaseStarts.emplace_back(start.FCoordinates[XAxis], start.FCoordinates[YAxis]);
      } else {
        // Without a usable previous point the line starts at the point itself, so the phase mark
        // goes there instead.
        series.PhaseStarts.emplace_back(point.FCoordinates[XAxis], point.FCoordinates[YAxis]);
      }
    }
    series.Values.push_back({point.FCoordinates[XAxis], point.FCoordinates[YAxis], false, i});
  }
  return series;
}

// Builds the text in one of three forms. The cross-section test comes first, so such a chart takes
// its axis names from the settings whatever "computed" says. Only the last form uses pointIndex
// and looks up a phase.
std::string CurveHintText(TGraph& graph, int curveIndex, int pointIndex, double x, double y, bool computed) {
  TCurve& curve = graph.Curve(curveIndex);
  const auto number = [](double v) { return reports::FormatLegendNumber(v, 0.01, 1000, 4, 3); };
  const std::string xCaption = IsSpectrumType(graph.GraphType())
                                   ? graph.GetAxesDescription(XAxis)
                                   : reports::ReplaceRichTextMarkup(curve.GetAxesDescription(XAxis), 0);
  const std::string yCaption = IsSpectrumType(graph.GraphType())
                                   ? graph.GetAxesDescription(YAxis)
                                   : reports::ReplaceRichTextMarkup(curve.GetAxesDescription(YAxis), 0);
  std::string text;
  if (graph.GraphType() == gtCrossSectionCurves) {
    // The chart's labels name the axes; a "|" would end the hint's line.
    text = runtime::FormatDot("Series: %s\r%s = %s\r%s = %s",
                              {curve.CurveTitle, reports::ReplaceRichTextMarkup(graph.SettingsStrings.XLabel, 0),
                               number(x), reports::ReplaceRichTextMarkup(graph.SettingsStrings.YLabel, 0), number(y)});
    std::replace(text.begin(), text.end(), '|', 'l');
  } else if (computed) {
    text = runtime::FormatDot("Series: %s\r%s = %s\r%s = %s",
                              {curve.CurveTitle, xCaption, number(x), yCaption, number(y)});
  } else {
    // A negative index is read as point 0; one past the end makes at() throw std::out_of_range.
    const TPointRec& point = curve.Points.at(static_cast<std::size_t>(std::max(pointIndex, 0)));
    TPhase* phase = curve.GetPhase(TPhaseNoRec::Create(point.FPhaseNo));
    if (phase == nullptr)
      throw ECurvesError(
          runtime::FormatDot("Fatal error: Could not find phase, no = %d, in curve %d", {point.FPhaseNo, curveIndex}));
    std::string phaseName = phase->Name;
    // If the phase name holds a bracketed part, only that part is shown: in "Consolidation
    // [Phase_2]" the brackets are at 14 and 22, which gives "Phase_2". The search for "]" starts
    // at the "[", so an earlier stray "]" does no harm. A name without the pair is shown whole.
    const std::size_t open = phaseName.find('[');
    const std::size_t close = phaseName.find(']', open == std::string::npos ? 0 : open);
    if (open != std::string::npos && close != std::string::npos)
      phaseName = phaseName.substr(open + 1, close - open - 1);
    text = runtime::FormatDot("Series: %s\r%s = %s\r%s = %s\rPoint: %d\rPhase: %d (%s)\rStep: %d",
                              {curve.CurveTitle, xCaption, number(x), yCaption, number(y), pointIndex, point.FPhaseNo,
                               phaseName, point.FStepNo});
  }
  std::replace(text.begin(), text.end(), '|', 'l');
  return text;
}

double ChartGravity(const TGraph& graph) {
  // A project without a data model gets the default too, not just a chart without a project.
  if (IGraphProject* project = graph.Project())
    if (results::TDataModel* model = project->DataModel())
      return StandardGravityInUnit(model->PresentationUnitConverter().UnitPrototype(runtime::units::unAcceleration));
  return 9.80665;
}

// Decides between computed values and step rows. A Fourier curve without a positive TimeStep falls
// back to step rows, and so does an Arias curve unless the caller asks for its computed values.
bool HasSpectrumRows(const TGraph& graph, const TCurve& curve, bool withArias) {
  switch (graph.GraphType()) {
    case gtFourierPower:
    case gtFourierAmplitude: return curve.TimeStep > 0;
    case gtPSA:
    case gtDRF:
    case gtAmplification: return true;
    case gtArias: return withArias;
    case gtCrossSectionCurves: return true;
    default: return false;
  }
}

// The Fourier kinds are filled on each call, so a changed SpecType takes effect at once. The
// response spectra, amplification and Arias cases reuse whatever ComputedCurveData holds, even if
// PSAEndTime, SpecType or the gravity unit has changed since; a caller that needs fresh values
// must empty it first.
bool EnsureComputedCurveData(TGraph& graph, TCurve& curve) {
  const TSpecType specType = graph.SettingsFlags.SpecType;
  switch (graph.GraphType()) {
    case gtFourierPower: return curve.FillFourierData(specType, fsPower);
    case gtFourierAmplitude: return curve.FillFourierData(specType, fsAmplitude);
    case gtPSA: return !curve.ComputedCurveData.empty() || curve.FillPSAData(graph.PSAEndTime);
    case gtDRF: return !curve.ComputedCurveData.empty() || curve.FillDRFData(graph.PSAEndTime);
    case gtAmplification: return !curve.ComputedCurveData.empty() || curve.FillAmplificationData(specType);
    case gtArias: return !curve.ComputedCurveData.empty() || curve.FillAriasIntensityData(false, ChartGravity(graph));
    // Made with the chart from its stored cut.
    case gtCrossSectionCurves: return !curve.ComputedCurveData.empty();
    default: return false;
  }
}

// ---- curve tables ----

namespace {

// The cast is unchecked. It holds because the items come from FRowPointers, which is filled only
// with addresses of TTableData rows.
const TTableData& RowOf(tables::TColumnItem item) { return *static_cast<const TTableData*>(item); }

class TColumnDataAdaptorIndex : public tables::TColumnDataAdaptorInteger {
 public:
  std::int32_t AsInteger(tables::TColumnItem item) const override { return item ? RowOf(item).FIndex : 0; }
};
class TColumnDataAdaptorStep : public tables::TColumnDataAdaptorInteger {
 public:
  std::int32_t AsInteger(tables::TColumnItem item) const override { return item ? RowOf(item).FStep : 0; }
};
class TColumnDataAdaptorX : public tables::TColumnDataAdaptorDouble {
 public:
  double AsDouble(tables::TColumnItem item) const override {
    // A missing item reads as NaN here, whereas the integer columns above give 0.
    return item ? RowOf(item).FXValue : std::numeric_limits<double>::quiet_NaN();
  }
};
class TColumnDataAdaptorY : public tables::TColumnDataAdaptorDouble {
 public:
  double AsDouble(tables::TColumnItem item) const override {
    return item ? RowOf(item).FYValue : std::numeric_limits<double>::quiet_NaN();
  }
};

std::string UnitOrBlank(const std::string& unit) { return unit.empty() ? std::string(" ") : unit; }

}  // namespace

TCurveTable::TCurveTable() : FManager(std::make_unique<tables::TTableManager>()) { CreateColumns(); }

// The order of the add calls fixes the column positions: 0 Point, 1 Step, 2 x, 3 y. Fill addresses
// columns by these numbers, so a new column belongs at the end. The x and y headers set here are
// placeholders until Fill replaces them.
void TCurveTable::CreateColumns() {
  const auto add = [this](bool fixed, std::unique_ptr<tables::TColumnDataAdaptor> adaptor, const char* header) {
    std::unique_ptr<tables::TColumnFormatter> formatter;
    std::unique_ptr<tables::TColumnUserInterface> userInterface;
    if (fixed) {
      formatter = std::make_unique<tables::TFixedColumnFormatter>();
      userInterface = std::make_unique<tables::TFixedColumnUserInterface>();
    } else {
      formatter = std::make_unique<tables::TDefaultColumnFormatter>();
      userInterface = std::make_unique<tables::TDefaultColumnUserInterface>();
    }
    auto column = std::make_unique<tables::TReferrerColumn>(std::move(formatter), std::move(userInterface),
                                                            std::move(adaptor), FRowPointers);
    column->SetHeader(header);
    FManager->ColumnList().Add(std::move(column));
  };
  add(true, std::make_unique<TColumnDataAdaptorIndex>(), "Point");
  add(true, std::make_unique<TColumnDataAdaptorStep>(), "Step");
  add(false, std::make_unique<TColumnDataAdaptorX>(), "XValue");
  add(false, std::make_unique<TColumnDataAdaptorY>(), "YValue");
}

TCurveTable::~TCurveTable() = default;

void TCurveTable::Fill(TGraph& graph, TCurve& curve, bool withArias) {
  FRows.clear();
  // These pointers refer to the rows just destroyed, so both lists must be emptied together.
  FRowPointers.clear();
  FHasSpectrum = HasSpectrumRows(graph, curve, withArias);
  // New rows: new columns, map and row visibility.
  FManager->Reset();
  CreateColumns();
  tables::TColumnList& columns = FManager->ColumnList();
  if (FHasSpectrum) {
    // A cross-section curve lists its samples once: not the breaks, nor
    // the repeated ends of a segment.
    const bool crossSection = graph.GraphType() == gtCrossSectionCurves;
    // If the values cannot be computed, the table stays without rows but still gets its headers
    // and units.
    if (EnsureComputedCurveData(graph, curve))
      for (std::size_t i = 0; i < curve.ComputedCurveData.size(); ++i) {
        const TPointRec& point = curve.ComputedCurveData[i];
        // A NaN in Z marks a break between segments. Comparing with the last row kept also catches
        // a repeat across a break: (0, 5), (1, 6), break, (1, 6), (2, 7) gives the rows (0, 5),
        // (1, 6), (2, 7), numbered 0 to 2.
        if (crossSection && (std::isnan(point.FCoordinates[ZAxis]) ||
                             (!FRows.empty() && FRows.back()->FXValue == point.FCoordinates[XAxis] &&
                              FRows.back()->FYValue == point.FCoordinates[YAxis])))
          continue;
        auto row = std::make_unique<TTableData>();
        row->FIndex = row->FStep = row->FPhaseNo = static_cast<std::int32_t>(crossSection ? FRows.size() : i);
        row->FXValue = point.FCoordinates[XAxis];
        row->FYValue = point.FCoordinates[YAxis];
        row->FVisible = true;
        FRows.push_back(std::move(row));
      }
    columns.Items(2)->SetHeader(graph.GetAxesDescription(XAxis));
    columns.Items(3)->SetHeader(graph.GetAxesDescription(YAxis));
    // The width needs no resetting for a later step table, because Fill creates new columns each
    // time.
    columns.Items(1)->SetWidth(0);
  } else {
    const int count = std::min<int>(curve.NumSteps, static_cast<int>(curve.Points.size()));
    for (int i = 0; i < count; ++i) {
      const TPointRec& point = curve.Points[static_cast<std::size_t>(i)];
      auto row = std::make_unique<TTableData>();
      row->FIndex = i;
      row->FStep = point.FStepNo;
      row->FPrevPoint = point.FPrevPoint;
      row->FPhaseNo = point.FPhaseNo;
      row->FXValue = point.FCoordinates[XAxis];
      row->FYValue = point.FCoordinates[YAxis];
      // Rows of disabled phases are kept and merely hidden. Row numbers thus equal point numbers,
      // which FPrevPoint relies on, and WriteBack does not lose those points.
      row->FVisible = curve.IsPhaseEnabled(TPhaseNoRec::Create(point.FPhaseNo));
      FRows.push_back(std::move(row));
    }
    columns.Items(2)->SetHeader(curve.GetAxesDescription(XAxis));
    columns.Items(3)->SetHeader(curve.GetAxesDescription(YAxis));
  }
  std::string xUnit, yUnit;
  if (graph.NrCurves() > 0) {
    xUnit = graph.GetUnit(XAxis);
    yUnit = graph.GetUnit(YAxis);
  }
  columns.Items(2)->SetDataUnit(UnitOrBlank(xUnit));
  columns.Items(3)->SetDataUnit(UnitOrBlank(yUnit));
  // The rows are separate heap objects, so their addresses stay valid when FRows itself grows or
  // shifts.
  for (const auto& row : FRows) FRowPointers.push_back(row.get());
  Notify();
}

// The order matters: row visibility is set before the row map is built, and the change notice goes
// out last, when maps and factors are ready.
void TCurveTable::Notify() {
  FManager->CreateColumnMap();
  ApplyRowVisibility();
  FManager->CreateRowMap();
  FManager->CalculateExpFactors();
  FManager->NotifyTableDataChanged();
}

// Copies the flags to the manager only; it neither rebuilds the row map nor sends a notice, which
// Notify does around it.
void TCurveTable::ApplyRowVisibility() {
  for (int i = 0; i < RowCount(); ++i) FManager->SetRowVisible(i, FRows[static_cast<std::size_t>(i)]->FVisible);
}

bool TCurveTable::DeleteRows(std::vector<int> rows) {
  if (FHasSpectrum) return false;
  // Sorted and without duplicates, the indices can be taken from the highest down, so that
  // removing one row does not shift those still to be removed.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  bool removed = false;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const int k = *it;
    if (k < 0 || k >= RowCount()) continue;
    FRows.erase(FRows.begin() + k);
    removed = true;
    for (const auto& row : FRows) {
      // FPrevPoint is a row position, so each removal has to correct the links. Removing row 1
      // from rows with links -1, 0, 1, 2, 3 leaves -1, -1, 1, 2: the link to row 1 is cut and the
      // higher ones drop by one. FIndex is not renumbered and keeps the number given by Fill.
      if (row->FPrevPoint == k)
        row->FPrevPoint = -1;
      else if (row->FPrevPoint > k)
        --row->FPrevPoint;
    }
  }
  if (!removed) return false;
  // The erased rows are gone, so the old pointers must be replaced before the manager reads any
  // row again.
  FRowPointers.clear();
  for (const auto& row : FRows) FRowPointers.push_back(row.get());
  // Fewer rows: the columns and the row visibility start anew.
  std::vector<std::string> headers, units;
  // CreateColumns would bring back the placeholder headers and no units, and no curve is at hand
  // here to ask, so the current texts are carried over the reset.
  for (int i = 0; i < FManager->ColumnList().Count(); ++i) {
    headers.push_back(FManager->ColumnList().Items(i)->Header());
    units.push_back(FManager->ColumnList().Items(i)->DataUnit());
  }
  FManager->Reset();
  CreateColumns();
  for (int i = 0; i < FManager->ColumnList().Count(); ++i) {
    FManager->ColumnList().Items(i)->SetHeader(headers[static_cast<std::size_t>(i)]);
    FManager->ColumnList().Items(i)->SetDataUnit(units[static_cast<std::size_t>(i)]);
  }
  Notify();
  return true;
}

// Replaces the curve's points completely, hidden rows included. Fields that a row does not hold,
// such as the Z coordinate, fall back to the defaults of TPointRec. NumSteps is set along with
// Points so that the two agree.
void TCurveTable::WriteBack(TCurve& curve) const {
  curve.NumSteps = RowCount();
  curve.Points.assign(FRows.size(), TPointRec{});
  for (std::size_t i = 0; i < FRows.size(); ++i) {
    TPointRec& point = curve.Points[i];
    point.FCoordinates[XAxis] = FRows[i]->FXValue;
    point.FCoordinates[YAxis] = FRows[i]->FYValue;
    point.FPrevPoint = FRows[i]->FPrevPoint;
    point.FPhaseNo = FRows[i]->FPhaseNo;
    point.FStepNo = FRows[i]->FStep;
  }
}

}  // namespace vrk::curves
