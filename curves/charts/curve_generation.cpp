/*
 * Builds the quantity trees from which the axes of a curve are chosen and writes a choice into a
 * curve. Point trees come from one builder that walks the report catalogue and keeps the reports
 * whose quantity the container holds for the point; project quantities are grouped by data group
 * instead. The save functions share one order: the axis origins and the data source go into the
 * curve, the container generates it, and only then are the generated values worked on. Curves over
 * dynamic time have their phases chosen after generation and before any spectrum is filled.
 */
#include "curves/charts/curve_generation.h"

#include <algorithm>
#include <functional>

#include "curves/charts/curve_definitions.h"
#include "curves/curves_errors.h"
#include "curves/data/curve_data_container.h"
#include "curves/data/curve_points.h"
#include "model/definitions/contour_type_classes.h"
#include "reports/report_information.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "runtime/translation.h"

namespace vrk::curves {

namespace {

// Menu texts mark the accelerator key with "&", so "&Stresses" becomes "Stresses". AddContent
// compares captions to find a heading again, which works only once the markers are gone.
std::string WithoutAccelerators(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

// Collects the nodes for one point. Apart from Origin and AxisymmetricOr3D the fields are
// references to the caller's objects, so a builder must not outlive the arguments it was made
// from.
struct TPointTreeBuilder {
  const TCurveDataContainer& Container;
  const TGraph& Graph;
  const model::TNodeStressPoint& Point;
  model::TCurvePointCalcOrigin Origin;
  const TQuantityFilter& Filter;
  bool AxisymmetricOr3D;
  const reports::TReportInfoManager& Catalogue;

  // A report becomes a node only if it passes every test here. A point without a structure type
  // (fsNone) is tested as soil and so gets the soil reports.
  bool Offers(const reports::TReportInformation& report, const reports::TReportCategory& category) const {
    const model::TStructureType kind = Point.StructureType() == model::fsNone ? model::fsSoil : Point.StructureType();
    if (report.ReportCategory() != &category) return false;
    // Pictures only: the other kinds answer no questions about pictures.
    if (report.OutputType() != reports::otImage) return false;
    if (!report.StructureTypeSet().Contains(kind)) return false;
    if (!report.CrossSectionModeSet().Contains(model::cstNone)) return false;
    // One of the two call types is enough; only a report with neither is refused.
    if (!report.CallTypeSet().Contains(model::TCallType::CalculationResults) &&
        !report.CallTypeSet().Contains(model::TCallType::PreviewIntermediateResults))
      return false;
    if (!report.ProjectTypeSet().Contains(Graph.ProjectType())) return false;
    if (!report.IsStepDependent()) return false;
    if (!report.NSPMPTypeSet().Contains(Point.NSPMPType())) return false;
    if (report.HasVector() || report.HasPlasticPoints()) return false;
    const model::TContourType main = report.GetMainContourType();
    if (model::IsPrincipalDirectionsContourType(main)) return false;
    // The origin matters here: the same point may have a quantity in the data of one origin and
    // lack it in those of the other.
    if (!Container.DataPresent(Origin, &Point, main, 0, pdtNone)) return false;
    if (Filter.Excludes(main, pdtNone)) return false;
    if (report.IsAxissymetricDependent() && !AxisymmetricOr3D) return false;
    return true;
  }

  // Appends to the list and leaves what is already in it. Reports of equal SortOrder keep their
  // catalogue order because the sort is stable. Two main contour types stand for a whole family
  // and are expanded into one node per member; any other report gives a single node.
  void AddQuantities(const reports::TReportCategory& category, std::vector<TQuantityNode>& into) const {
    std::vector<const reports::TReportInformation*> taken;
    const reports::TReportInformationList& reports = Catalogue.ReportInformationList();
    for (int i = 0; i < reports.Count(); ++i)
      if (Offers(*reports.Items(i), category)) taken.push_back(reports.Items(i));
    std::stable_sort(taken.begin(), taken.end(),
                     [](const auto* a, const auto* b) { return a->SortOrder() < b->SortOrder(); });
    for (const reports::TReportInformation* report : taken) {
      const model::TContourType main = report->GetMainContourType();
      if (main == model::ctStateParameter) {
        AddStateParameters(into);
      } else if (main == model::ctCalcParameter) {
        AddCalculatedResults(into);
      } else {
        TQuantityNode node;
        node.Caption = report->MenuTextWithUnits();
        node.ContourType = main;
        into.push_back(std::move(node));
      }
    }
  }

  // One node per state parameter the data after the calculation met for
  // the point (also for a point chosen before it), by index; none for a
  // point those data know no parameters of.
  void AddStateParameters(std::vector<TQuantityNode>& into) const {
    // The lookup goes by the point's identity and not by its address, and it reads the output data
    // whatever Origin is.
    TStateParametersForAllPhases& all = Container.OutputData().StateParametersForAllPhases();
    const auto found = all.find(TCurvePointIdentity::Of(Point));
    if (found == all.end()) return;
    // Pointers to the entries are sorted, not copies, so the stored parameters must stay unchanged
    // until the nodes are made. Indices met as 3, 1, 2 come out as 1, 2, 3.
    std::vector<const TStateParameterEntry*> parameters;
    for (const auto& [name, entry] : found->second) parameters.push_back(&entry);
    std::stable_sort(parameters.begin(), parameters.end(),
                     [](const auto* a, const auto* b) { return a->Parameter.Index < b->Parameter.Index; });
    for (const TStateParameterEntry* entry : parameters) {
      TQuantityNode node;
      node.Caption = entry->Parameter.Name;
      node.ContourType = model::ctStateParameter;
      // The nodes of all parameters share ctStateParameter, so the index is what tells them apart,
      // also when FindQuantity looks for a saved choice.
      node.StateParam = entry->Parameter.Index;
      into.push_back(std::move(node));
    }
  }

  // One node per calculated result of the project's data model.
  void AddCalculatedResults(std::vector<TQuantityNode>& into) const {
    results::TDataModel& data = Container.OutputData().DataModel();
    for (int index = 0; index < data.GetMaxNumberCalcParameters(); ++index) {
      std::string name, units;
      model::TUnitType unitType = model::utUndefined;
      data.GetCalcParameterData(index, name, units, unitType);
      TQuantityNode node;
      node.Caption = name;
      node.ContourType = model::ctCalcParameter;
      // With three calculated results the nodes get StateParam 0, 1 and 2, in the order of the
      // data model.
      node.StateParam = index;
      into.push_back(std::move(node));
    }
  }

  // Recursive descent through the categories; a null parent stands for the top level. Within a
  // category the subcategories are added before its own reports, so submenus stand above single
  // quantities.
  void AddContent(const reports::TReportCategory* parent, std::vector<TQuantityNode>& into) const {
    std::vector<const reports::TReportCategory*> children;
    const reports::TReportCategoryList& categories = Catalogue.ReportCategoryList();
    for (int i = 0; i < categories.Count(); ++i)
      if (categories.GetItems(i)->Parent() == parent) children.push_back(categories.GetItems(i));
    std::stable_sort(children.begin(), children.end(),
                     [](const auto* a, const auto* b) { return a->SortOrder() < b->SortOrder(); });
    for (const reports::TReportCategory* category : children) {
      // Such a category gets no heading, and its content lands directly in the list of the level
      // above. A top-level category outside the main menu is treated this way even if it spawns a
      // child menu.
      if ((parent == nullptr && !category->IsMainMenuItem()) || !category->IsChildMenuSpawner()) {
        AddContent(category, into);
        AddQuantities(*category, into);
        continue;
      }
      const std::string caption = WithoutAccelerators(category->MenuText());
      // Categories whose captions agree at the same level share one heading. The IsHeading test
      // keeps a quantity of the same name from being taken for it.
      auto heading = std::find_if(into.begin(), into.end(), [&](const TQuantityNode& node) {
        return node.IsHeading() && node.Caption == caption;
      });
      const bool added = heading == into.end();
      if (added) {
        TQuantityNode node;
        node.Caption = caption;
        into.push_back(std::move(node));
        // push_back may have moved the list's storage, so the iterator from the search can no
        // longer be used and is set anew.
        heading = into.end() - 1;
      }
      const std::size_t at = static_cast<std::size_t>(heading - into.begin());
      // The children are moved out, extended and moved back. A second category with the same
      // caption therefore adds to the entries of the first and does not replace them.
      std::vector<TQuantityNode> content = std::move(into[at].Children);
      AddContent(category, content);
      AddQuantities(*category, content);
      into[at].Children = std::move(content);
      // A heading created in this pass that gathered nothing is removed again, so no empty submenu
      // is shown. One that was there before is left alone.
      if (added && into[at].Children.empty()) into.erase(into.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
};

// Tests a node before its children and the children before the next sibling. The result points
// into the tree and is valid only while the tree is neither changed nor destroyed.
const TQuantityNode* FindIn(const std::vector<TQuantityNode>& tree,
                            const std::function<bool(const TQuantityNode&)>& match) {
  for (const TQuantityNode& node : tree) {
    if (match(node)) return &node;
    if (const TQuantityNode* found = FindIn(node.Children, match)) return found;
  }
  return nullptr;
}

}  // namespace

// While MustFilter is off nothing is excluded, whatever Group holds. With Group cdgTime, project
// type 2 passes and type 5, which belongs to cdgForce, is excluded.
bool TQuantityFilter::Excludes(model::TContourType contourType, TProjectDataType projectDataType) const {
  return MustFilter && GetCurveDataGroup(contourType, projectDataType) != Group;
}

TQuantityFilter NormalCurveFilter(TGraph& graph, int curveNo, TAxes axis) {
  TQuantityFilter filter;
  const bool redefining = curveNo >= 1 && curveNo <= graph.NrCurves();
  // The curve being redefined does not bind itself: curve 1 of a chart with one curve is free,
  // curve 1 of two is filtered, and a new curve is filtered as soon as one exists.
  filter.MustFilter = redefining ? graph.NrCurves() > 1 : graph.NrCurves() >= 1;
  graph.GetGroups();
  // Every axis other than XAxis takes the group of the Y axis.
  filter.Group = axis == XAxis ? graph.GroupX : graph.GroupY;
  return filter;
}

std::vector<TQuantityNode> ProjectQuantityTree(const TCurveDataContainer& container,
                                               model::TCurvePointCalcOrigin origin, const TQuantityFilter& filter) {
  std::vector<TQuantityNode> tree;
  // The groups form the outer loop, so the tree follows group order and not type order. Type 0
  // belongs to cdgNone, which lies outside this range, so "none" is never offered.
  for (int group = cdgStep; group <= cdgEnergy; ++group) {
    std::vector<TQuantityNode> members;
    for (int type = 0; type <= 26; ++type) {
      const auto projectType = static_cast<TProjectDataType>(type);
      if (GetCurveDataGroup(model::ctNone, projectType) != group) continue;
      if (!container.DataPresent(origin, nullptr, model::ctNone, 0, projectType)) continue;
      if (filter.Excludes(model::ctNone, projectType)) continue;
      TQuantityNode node;
      node.Caption = ProjectDataTypeCaption(type);
      node.ProjectDataType = projectType;
      members.push_back(std::move(node));
    }
    // If only type 2 of the time group has data, it stands at the top level by itself; if types 2
    // and 3 have, both go under the group's heading. A group without data leaves no trace.
    if (members.size() == 1) {
      tree.push_back(std::move(members.front()));
    } else if (members.size() > 1) {
      TQuantityNode heading;
      heading.Caption = CurveDataGroupCaption(group);
      heading.Children = std::move(members);
      tree.push_back(std::move(heading));
    }
  }
  return tree;
}

std::vector<TQuantityNode> PointQuantityTree(const TCurveDataContainer& container, const TGraph& graph,
                                             const model::TNodeStressPoint& point, model::TCurvePointCalcOrigin origin,
                                             const TQuantityFilter& filter, bool axisymmetricOr3D) {
  std::vector<TQuantityNode> tree;
  const reports::TReportInfoManager* catalogue = reports::OutputReportInfoManager();
  // Without a catalogue the tree is empty, and FindQuantity then returns null.
  if (catalogue == nullptr) return tree;
  const TPointTreeBuilder builder{container, graph, point, origin, filter, axisymmetricOr3D, *catalogue};
  builder.AddContent(nullptr, tree);
  return tree;
}

const TQuantityNode* FindQuantity(const std::vector<TQuantityNode>& tree, model::TContourType contourType,
                                  TProjectDataType projectDataType, std::int32_t stateParam) {
  // The heading test is needed because a search for ctNone with project type 0 and state parameter
  // 0 would otherwise match a heading, which cannot be chosen.
  if (const TQuantityNode* exact = FindIn(tree, [&](const TQuantityNode& node) {
        return !node.IsHeading() && node.ContourType == contourType && node.ProjectDataType == projectDataType &&
               node.StateParam == stateParam;
      }))
    return exact;
  return FindIn(tree, [](const TQuantityNode& node) { return !node.IsHeading(); });
}

TCurve& SaveNormalCurve(TGraph& graph, const TCurveDataContainer& container, int curveNo, const TNormalAxisChoice& x,
                        const TNormalAxisChoice& y, const TCurvePoints* curvePoints) {
  // In a chart with two curves, 2 rewrites the second curve, while 0 or 3 adds one.
  const bool added = curveNo < 1 || curveNo > graph.NrCurves();
  TCurve& curve = added ? graph.AddCurve() : graph.Curve(curveNo - 1);
  curve.InvX = x.Invert;
  curve.InvY = y.Invert;
  // The point decides which kind of quantity is written, and the other kind is reset. An origin
  // thus never carries a contour type and a project type together, even if the choice has both
  // set.
  const auto write = [](TPointOrigin& origin, const TNormalAxisChoice& choice) {
    origin.SetNSP(choice.Point);
    origin.FContourType = choice.Point != nullptr ? choice.ContourType : model::ctNone;
    origin.FProjectDataType = choice.Point != nullptr ? pdtNone : choice.ProjectDataType;
    origin.FStateParam = choice.StateParam;
  };
  write(curve.PointX(), x);
  write(curve.PointY(), y);
  // The origin of the point taken last decides where the data come from.
  const model::TCurvePointCalcOrigin origin = y.Point != nullptr ? y.Origin : x.Origin;
  const bool before = origin == model::cpcoPreCalc;
  if (container.External) {
    curve.DataOrigin = before ? cdoOtherCXX : cdoOtherOutput;
    curve.ProjectPath = container.ProjectDir;
  } else {
    curve.DataOrigin = before ? cdoCXX : cdoOutput;
    // Clearing matters when a curve is redefined: it may still hold the path of another project.
    curve.ProjectPath.clear();
  }
  // Only a new curve is titled; a redefined one keeps its title. Points named "A" on x and "B" on
  // y give "A/B", and if just one axis has a named point, its name alone is the title.
  if (added && curvePoints != nullptr) {
    std::vector<std::string> labels;
    for (const TNormalAxisChoice* axis : {&x, &y})
      if (axis->Point != nullptr)
        if (const TCurvePoint* named = curvePoints->GetPoint(*axis->Point, axis->Origin))
          labels.push_back(GetCurvePointCaption(*named));
    if (labels.size() == 1) curve.CurveTitle = labels[0];
    if (labels.size() == 2) curve.CurveTitle = labels[0] + "/" + labels[1];
  }
  // Generate receives only the chart and the curve, so the origins and the data source must be
  // written before it. The inversion works on the generated values and has to follow.
  container.Generate(graph, curve);
  curve.InvertValues(x.Invert, y.Invert);
  graph.SetChanged(true);
  return curve;
}

// ---- curves over dynamic time ----

namespace {

constexpr model::TContourType kAccelerations[] = {model::ctAx, model::ctAy, model::ctAz};

// A single acceleration component with data is enough.
bool HasAccelerations(const TCurveDataContainer& container, model::TCurvePointCalcOrigin origin,
                      const model::TNodeStressPoint& point) {
  for (const model::TContourType type : kAccelerations)
    if (container.DataPresent(origin, &point, type, 0, pdtNone)) return true;
  return false;
}

}  // namespace

bool DynamicDataAvailable(const TCurveDataContainer& container) {
  // HasCXXData is asked first, so the data before the calculation are queried only if the
  // container has them. Dynamic time in either origin is sufficient.
  const bool before =
      container.HasCXXData() && container.DataPresent(model::cpcoPreCalc, nullptr, model::ctNone, 0, pdtDynamicTime);
  const bool after = container.DataPresent(model::cpcoPostCalc, nullptr, model::ctNone, 0, pdtDynamicTime);
  if (!before && !after) return false;
  // Either list may be null and then counts as empty.
  const auto any = [&](model::TNodeStressPointList* list, model::TCurvePointCalcOrigin origin) {
    for (int i = 0; list != nullptr && i < list->Count(); ++i)
      if (HasAccelerations(container, origin, list->GetNodeStresspoint(i))) return true;
    return false;
  };
  return any(container.CurvePointsPreCalc(), model::cpcoPreCalc) ||
         any(container.CurvePointsPostCalc(), model::cpcoPostCalc);
}

std::vector<TDynamicPoint> DynamicPoints(const TCurveDataContainer& container, const TCurvePoints* curvePoints) {
  std::vector<TDynamicPoint> points;
  const auto add = [&](model::TNodeStressPointList* list, model::TCurvePointCalcOrigin origin) {
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
      const model::TNodeStressPoint& point = list->GetNodeStresspoint(i);
      if (!HasAccelerations(container, origin, point)) continue;
      if (curvePoints != nullptr && curvePoints->GetPoint(point, origin) == nullptr) continue;
      // The entry holds a pointer to the point, not a copy, so it can be used only as long as the
      // point exists.
      points.push_back({&point, origin});
    }
  };
  add(container.CurvePointsPreCalc(), model::cpcoPreCalc);
  add(container.CurvePointsPostCalc(), model::cpcoPostCalc);
  // A caller that gets a list back can rely on at least one point in it.
  if (points.empty()) throw ECurvesError(runtime::TranslateUiText("No suitable points found in the project"));
  return points;
}

std::vector<TQuantityNode> CategoryQuantityTree(const TCurveDataContainer& container, const TGraph& graph,
                                                const model::TNodeStressPoint& point,
                                                model::TCurvePointCalcOrigin origin,
                                                const std::vector<std::string>& descriptions, bool axisymmetricOr3D) {
  std::vector<TQuantityNode> tree;
  const reports::TReportInfoManager* catalogue = reports::OutputReportInfoManager();
  if (catalogue == nullptr) return tree;
  // A default filter has MustFilter off, so the data group of existing curves does not restrict
  // this tree.
  const TQuantityFilter none;
  const TPointTreeBuilder builder{container, graph, point, origin, none, axisymmetricOr3D, *catalogue};
  const reports::TReportCategoryList& categories = catalogue->ReportCategoryList();
  for (const std::string& description : descriptions) {
    // The last category of that description counts.
    const reports::TReportCategory* category = nullptr;
    for (int i = 0; i < categories.Count(); ++i)
      if (categories.GetItems(i)->Description() == description) category = categories.GetItems(i);
    // An unknown description is skipped without an error, so the tree may have fewer headings than
    // there are descriptions.
    if (category == nullptr) continue;
    TQuantityNode heading;
    heading.Caption = WithoutAccelerators(category->MenuText().empty() ? description : category->MenuText());
    // Only the category's own reports are taken, not those of its subcategories. The heading stays
    // even when none of them fits, unlike in AddContent.
    builder.AddQuantities(*category, heading.Children);
    tree.push_back(std::move(heading));
  }
  return tree;
}

void SelectCurvePhases(TGraph& graph, TCurve& curve, std::int32_t currentPhase,
                       const std::function<void(TGraph&, TCurve&)>& askPhases) {
  // Phases left on from an earlier choice would otherwise stay in the curve next to the new one.
  for (const auto& phase : curve.Phases) phase->Enabled = false;
  TPhase* current = nullptr;
  for (const auto& phase : curve.Phases)
    if (phase->PhaseNo == currentPhase && phase->PhaseNo != -1) current = phase.get();
  if (current != nullptr && current->IsDyn)
    current->Enabled = true;
  else if (askPhases)
    askPhases(graph, curve);
  curve.RecalcTimeStep();
}

TCurve& SaveDynamicCurve(TGraph& graph, const TCurveDataContainer& container, int curveNo, const TDynamicPoint& point,
                         model::TContourType contourType, TDynamicCurveKind kind, const TCurvePoints* curvePoints,
                         std::int32_t currentPhase, const std::function<void(TGraph&, TCurve&)>& askPhases,
                         const TResponseSpectrumChartSettings& response) {
  const bool added = curveNo < 1 || curveNo > graph.NrCurves();
  TCurve& curve = added ? graph.AddCurve() : graph.Curve(curveNo - 1);
  curve.InvX = false;
  // The inversion setting belongs to response spectra; for the other kinds a redefined curve loses
  // an earlier inversion.
  curve.InvY = kind == dkResponseSpectrum && response.InvertY;
  // The x axis is a project quantity, so its point is cleared; a redefined curve could still refer
  // to one.
  curve.PointX().SetNSP(nullptr);
  curve.PointX().FContourType = model::ctNone;
  curve.PointX().FProjectDataType = pdtDynamicTime;
  curve.PointY().SetNSP(point.Point);
  curve.PointY().FContourType = contourType;
  curve.PointY().FProjectDataType = pdtNone;
  const bool before = point.Origin == model::cpcoPreCalc;
  if (container.External) {
    curve.DataOrigin = before ? cdoOtherCXX : cdoOtherOutput;
    curve.ProjectPath = container.ProjectDir;
  } else {
    curve.DataOrigin = before ? cdoCXX : cdoOutput;
    curve.ProjectPath.clear();
  }
  if (added && curvePoints != nullptr)
    if (const TCurvePoint* named = curvePoints->GetPoint(*point.Point, point.Origin))
      curve.CurveTitle = GetCurvePointCaption(*named);
  // Zeta is stored per curve, but PSAEndTime belongs to the chart, so saving one spectrum changes
  // the value for the whole chart.
  if (kind == dkResponseSpectrum) {
    curve.Zeta = response.Zeta;
    graph.PSAEndTime = response.EndTime;
  }
  container.Generate(graph, curve);
  SelectCurvePhases(graph, curve, currentPhase, askPhases);
  if (kind == dkResponseSpectrum) {
    // The values are inverted before the spectrum is filled from them.
    curve.InvertValues(false, response.InvertY);
    if (graph.GraphType() == gtDRF) {
      curve.FillDRFData(response.EndTime);
    } else {
      curve.FillPSAData(response.EndTime);
      graph.SettingsStrings.XLabel = runtime::TranslateUiText("Period (s)");
      graph.SettingsStrings.YLabel = runtime::TranslateUiText("PSA ('g')");
      graph.SetGraphType(gtPSA);
    }
    graph.SetChanged(true);
    return curve;
  }
  // For Arias intensity no spectrum is filled here; only the chart's type changes.
  if (kind == dkArias) {
    graph.SetGraphType(gtArias);
  } else {
    curve.FillFourierData(stFreq, kind == dkFourierPower ? fsPower : fsAmplitude);
    graph.SetGraphType(kind == dkFourierPower ? gtFourierPower : gtFourierAmplitude);
    graph.SettingsFlags.SpecType = stFreq;
  }
  // The descriptions are asked for after the chart has received its new type and, for Fourier
  // charts, its frequency representation.
  graph.SettingsStrings.XLabel = graph.GetAxesDescriptionWithUnits(XAxis);
  graph.SettingsStrings.YLabel = graph.GetAxesDescriptionWithUnits(YAxis);
  graph.SetChanged(true);
  return curve;
}

TCurve& SaveAmplificationCurve(TGraph& graph, const TCurveDataContainer& container, int curveNo,
                               const TDynamicPoint& top, const TDynamicPoint& bottom, model::TContourType contourType,
                               const TCurvePoints* curvePoints, std::int32_t currentPhase,
                               const std::function<void(TGraph&, TCurve&)>& askPhases) {
  const bool added = curveNo < 1 || curveNo > graph.NrCurves();
  TCurve& curve = added ? graph.AddCurve() : graph.Curve(curveNo - 1);
  curve.InvX = curve.InvY = false;
  curve.PointX().SetNSP(nullptr);
  curve.PointX().FContourType = model::ctNone;
  curve.PointX().FProjectDataType = pdtDynamicTime;
  curve.PointY().SetNSP(top.Point);
  curve.PointY().FContourType = contourType;
  curve.PointY().FProjectDataType = pdtNone;
  // The bottom point travels in the z origin, which gives the curve both points of the ratio.
  curve.PointZ().SetNSP(bottom.Point);
  curve.PointZ().FContourType = contourType;
  curve.PointZ().FProjectDataType = pdtNone;
  // Only the origin of the top point is looked at, which is why both points must share it.
  const bool before = top.Origin == model::cpcoPreCalc;
  if (container.External) {
    curve.DataOrigin = before ? cdoOtherCXX : cdoOtherOutput;
    curve.ProjectPath = container.ProjectDir;
  } else {
    curve.DataOrigin = before ? cdoCXX : cdoOutput;
    curve.ProjectPath.clear();
  }
  // A title needs both points to be named; with one missing the curve keeps the title it was
  // created with. SpecType belongs to the chart, so adding a curve resets it for the chart, while
  // redefining one leaves it as it is.
  if (added) {
    if (curvePoints != nullptr) {
      const TCurvePoint* upper = curvePoints->GetPoint(*top.Point, top.Origin);
      const TCurvePoint* lower = curvePoints->GetPoint(*bottom.Point, bottom.Origin);
      if (upper != nullptr && lower != nullptr)
        curve.CurveTitle = GetCurvePointCaption(*upper) + "/" + GetCurvePointCaption(*lower);
    }
    graph.SettingsFlags.SpecType = stFreq;
  }
  container.Generate(graph, curve);
  SelectCurvePhases(graph, curve, currentPhase, askPhases);
  graph.SetGraphType(gtAmplification);
  // Filling comes last of the data steps because it needs the generated values, the chosen phases
  // and the SpecType settled above.
  curve.FillAmplificationData(graph.SettingsFlags.SpecType);
  graph.SettingsStrings.XLabel = runtime::TranslateUiText("Frequency [Hz]");
  graph.SettingsStrings.YLabel = runtime::TranslateUiText("Amplification");
  graph.SetChanged(true);
  return curve;
}

}  // namespace vrk::curves
