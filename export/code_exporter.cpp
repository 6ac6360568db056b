/*
 * Generates the source text of a Pascal unit that rebuilds the current model when its code runs.
 * TCodeExporter::Lines calls one function per section, each appending to the same TCodeLines, and
 * Export hands the result to WriteTextLines. The order in which the generated procedures run is
 * set by the text CreateProject emits, not by their order in the unit. The soil, stress point and
 * node result sections share one list of elements, selected once, so that they refer to the same
 * elements.
 */
#include "export/code_exporter.h"

#include <cctype>

#include "export/develop_texts.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"

namespace vrk::exports {

namespace {

using runtime::FormatDot;

// "%g": 15 significant digits.
std::string G(double value) { return FormatDot("%.15g", {value}); }

// Collects the unit's text, one entry per line and without line ends.
class TCodeLines {
 public:
  void Add(std::string line) { FLines.push_back(std::move(line)); }
  // A braced list picks this overload and adds one line per entry, so Add({"end;", ""}) closes a
  // procedure and leaves a blank line after it.
  void Add(std::initializer_list<const char*> lines) {
    for (const char* line : lines) FLines.emplace_back(line);
  }
  // Not const, so that TCodeExporter::Lines can move the vector out.
  std::vector<std::string>& Lines() { return FLines; }

 private:
  std::vector<std::string> FLines;
};

// The soil elements up to the first filtered one.
std::vector<model::TSoilElem*> ElementsBeforeFiltered(results::TDataModel& dataModel) {
  // The walk stops at the first filtered element and does not just skip it: from A, null, B,
  // filtered C and D the result is A and B, and D is left out as well. The list holds plain
  // pointers and owns none of the elements.
  std::vector<model::TSoilElem*> elements;
  model::TSoilElemList& list = dataModel.SoilElementList();
  for (int i = 0; i < list.Count(); ++i) {
    model::TSoilElem* element = list.Items(i);
    if (element == nullptr) continue;
    if (element->IsFiltered()) break;
    elements.push_back(element);
  }
  return elements;
}

// The Fill procedures declared in this text need a body from the functions below and a call in the
// text of CreateProject, so a change to one of the three affects the others. TCrackProjectManager
// is an empty descendant: in Delphi, a cast to a class declared in the same unit gives access to
// its parent's protected members, and the assignment to FProjectType goes through such a cast.
void UnitHead(TCodeLines& out, const std::filesystem::path& fileName) {
  out.Add("unit " + CodeUnitName(fileName) + ";");
  out.Add({"",
           "interface",
           "",
           "uses",
           "  OutputProjectManager, MshGeometry, CodeProjectList;",
           "",
           "type",
           "  TCrackProjectManager = class(TOutputProjectManager);",
           "  TCodeProject = class(TBaseCodeProject)",
           "  private",
           "    FProjectManager: TOutputProjectManager;",
           "    FDataModel: TDataModel;",
           "",
           "    procedure FillDataModel;",
           "    procedure FillGenInfo;",
           "    procedure FillSoilMat;",
           "    procedure FillClusters;",
           "    procedure FillNodes;",
           "    procedure FillSoil;",
           "    procedure FillStressPoints;",
           "    procedure FillPhreaticLines;",
           "    procedure FillNodeResults;",
           "",
           "  public",
           "    function CreateProject: TOutputProjectManager; override;",
           "  end;",
           "",
           "implementation",
           "",
           "uses",
           "  Forms, GlobalDataModelDefinitions, GlobalProjectEnvironmentDefinitions,",
           "  FrmOutputProjectEnvironment, ViewFactory, NodeStressSmoother,",
           "  Nodes, MshCluster, SoilElem, MaterialSets, StressPoints;",
           ""});
}

// Emits the function that drives the rebuild. FillDataModel is called first because it sets the
// FDataModel the other procedures use. Clusters and nodes come before FillSoil, which looks up
// both, and FillStressPoints comes after it, as it fetches the elements created there.
void CreateProject(TCodeLines& out, const TCodeExportProject& project) {
  out.Add({"function TCodeProject.CreateProject: TOutputProjectManager;", "begin"});
  // Text from the project passes through QuotedCodeText, so an apostrophe in it cannot end the
  // literal early. The Pascal statement goes on in the line added next.
  out.Add("  FProjectManager := TOutputProjectManager.Create(Application.MainForm,'" +
          QuotedCodeText(project.SavedByUserName) + "',");
  out.Add(FormatDot("                            '', %d, catCalculationResults, smStandalone);", {project.Step}));
  out.Add("");
  out.Add(
      FormatDot("  TCrackProjectManager(FProjectManager).FProjectType := TProjectType(%d);", {project.ProjectType}));
  out.Add("");
  out.Add("  FDescription := '" + QuotedCodeText(project.Title) + "';");
  out.Add({"",
           "  FillDataModel;",
           "  FillGenInfo;",
           "  FillSoilMat;",
           "  FillClusters;",
           "  FillNodes;",
           "  FillSoil;",
           "  FillPhreaticLines;",
           "",
           "  FDataModel.InitializeQovXZDiagonal;",
           "  FDataModel.InitializeQovSoilElements;",
           "  FillStressPoints;",
           "  FillNodeResults;",
           "",
           "  FDataModel.PostProcessStructures;",
           "  FDataModel.FillStructureTypeList;",
           "",
           "  FDataModel.InitializeSoilElementAdjacencies;",
           "  FDataModel.DetermineSoilElementWaterLoadAdjacencies;",
           "  FDataModel.InitializeSoilStructureAdjacencies;",
           ""});
  out.Add(std::string("  FDataModel.SoilElementList.MakeStrains(FDataModel.AnalysisType, FDataModel.Is3D, ") +
          "FDataModel.NrNodesPerElement);");
  out.Add({"", "  FDataModel.DetermineMaximumLoadValues;", "  FDataModel.InitializeActiveLoadsCounters;", "",
           "  FDataModel.SmoothStructureStresses;", "  TNodeStressSmoother.SmoothSoil(FDataModel);", "",
           "  FDataModel.InitializePhreaticLevel;", "  FDataModel.CheckUsedSoilModel;", "",
           "  Result := FProjectManager;", "", "end;", ""});
}

void FillDataModel(TCodeLines& out, results::TDataModel& dataModel) {
  const model::TGenInfo& genInfo = dataModel.GenInfo();
  out.Add({"procedure TCodeProject.FillDataModel;", "begin", "  FDataModel := FProjectManager.DataModel;", ""});
  out.Add(FormatDot("  FDataModel.NrNodesPerElement := %d;", {genInfo.NrNodesPerElement}));
  out.Add(dataModel.Is3D() ? "  FDataModel.Is3D := True;" : "  FDataModel.Is3D := False;");
  // The enum is written as its number and cast back in Pascal, so TAnalysisType there must give
  // its values the same numbers as the enum here. The project type in CreateProject works the same
  // way.
  out.Add(FormatDot("  FDataModel.AnalysisType := TAnalysisType(%d);", {static_cast<int>(genInfo.AnalysisType)}));
  out.Add({"  FDataModel.DoReadStressPointData := True;", "", "end;", ""});
}

void FillSoilMat(TCodeLines& out) {
  out.Add({"procedure TCodeProject.FillSoilMat;", "var", "  SoilMatSet: TSoilMatSet;", "begin", "end;", ""});
}

// The three helpers differ in how they spell a value: text is quoted and escaped, doubles go
// through G, and integers are printed without fraction or exponent, which a Pascal integer needs.
// The name is pasted in as it stands, so it has to be a member of GenInfo on the Pascal side.
void FillGenInfo(TCodeLines& out, results::TDataModel& dataModel) {
  const model::TGenInfo& g = dataModel.GenInfo();
  out.Add({"procedure TCodeProject.FillGeninfo;", "begin"});
  const auto text = [&](const char* name, const std::string& value) {
    out.Add(std::string("  FDataModel.GenInfo.") + name + " := '" + QuotedCodeText(value) + "';");
  };
  const auto number = [&](const char* name, double value) {
    out.Add(std::string("  FDataModel.GenInfo.") + name + " := " + G(value) + ";");
  };
  const auto integer = [&](const char* name, std::int32_t value) {
    out.Add(std::string("  FDataModel.GenInfo.") + name + " := " + std::to_string(value) + ";");
  };
  text("UnitF", g.UnitF());
  text("UnitL", g.UnitL());
  text("UnitT", g.UnitT());
  text("UnitTemp", g.UnitTemp());
  text("UnitMass", g.UnitMass());
  text("UnitEnergy", g.UnitEnergy());
  text("UnitPower", g.UnitPower());
  number("GravityAngle", g.GravityAngle);
  number("AccelerationX", g.AccelerationX);
  number("AccelerationY", g.AccelerationY);
  number("Gravity", g.Gravity);
  number("WWater", g.WWater);
  number("Declination", g.Declination);
  integer("NrStressPointsPerElement", g.NrStressPointsPerElement);
  integer("NrMaterialPointsPerElement", g.NrMaterialPointsPerElement);
  integer("NrNodes", g.NrNodes);
  integer("NTot2D", g.NTot2D);
  integer("NumIntEl", g.NumIntEl);
  integer("NumClus2D", g.NumClus2D);
  integer("NumClus3D", g.NumClus3D);
  integer("NrSoilElements", g.NrSoilElements);
  number("SmallestElem", g.SmallestElem);
  integer("NumSeg", g.NumSeg);
  integer("NrSideNodes", g.NrSideNodes);
  integer("NrSideStressPoints", g.NrSideStressPoints);
  out.Add(dataModel.CalcInfo().UpdatedMesh ? "  FDataModel.CalcInfo.UpdatedMesh := True;"
                                           : "  FDataModel.CalcInfo.UpdatedMesh := False;");
  out.Add({"end;", ""});
}

// The generated code adds a cluster under its number, fetches it again by that number and sets the
// remaining values through the one local variable, which is reused for the next cluster.
void FillClusters(TCodeLines& out, results::TDataModel& dataModel) {
  out.Add({"  // Clusters", "procedure TCodeProject.FillClusters;", "var", "  Cluster: TCluster;", "begin"});
  const model::TClusterList& clusters = dataModel.Clusters();
  for (int i = 0; i < clusters.Count(); ++i) {
    const model::TCluster& cluster = clusters.Items(i);
    out.Add(FormatDot("  FDataModel.Clusters.Add(%d);", {cluster.No()}));
    out.Add(FormatDot("  Cluster := FDataModel.Clusters.Get(%d);", {cluster.No()}));
    out.Add(FormatDot("  Cluster.ID := %d;", {cluster.ID()}));
    out.Add(FormatDot("  Cluster.Nel := %d;", {cluster.Nel()}));
    out.Add("  Cluster.ddVolume := " + G(cluster.ddVolume()) + ";");
    out.Add("  Cluster.dVolume := " + G(cluster.dVolume()) + ";");
  }
  out.Add({"end;", ""});
}

// Nodes are added with their own ID and not their position in the list, because FillSoil looks
// them up by ID. Coordinates keep 15 significant digits, so one third is written as
// 0.333333333333333.
void FillNodes(TCodeLines& out, results::TDataModel& dataModel) {
  out.Add({"procedure TCodeProject.FillNodes;", "var", "  Node: TNode;", "begin"});
  const model::TNodeList& nodes = dataModel.Nodes();
  for (int i = 0; i < nodes.Count(); ++i) {
    const model::TNode& node = nodes[i];
    const geometry::TVrkPointRec& c = node.Coord();
    out.Add("  Node := FDataModel.Nodes.Add(" + std::to_string(node.ID()) + ", " + G(c.X) + ", " + G(c.Y) + ", " +
            G(c.Z) + ");");
  }
  out.Add({"end;", ""});
}

// Emits one block per element: fetch its cluster, create the element there, fill NodeArray and
// attach the nodes. The calls that test the element and compute its determinant come after
// SetNodes, once the nodes are attached.
void FillSoil(TCodeLines& out, results::TDataModel& dataModel, const std::vector<model::TSoilElem*>& elements) {
  out.Add({"procedure TCodeProject.FillSoil;", "var", "  Cluster: TCluster;", "  NodeArray: array of TNode;",
           "  Soil: TSoilElem;", "begin"});
  // One array serves all elements and is sized once, so an element must not have more nodes than
  // NrNodesPerElement. With 15 nodes the slots run from 0 to 14, as dynamic arrays in Pascal start
  // at 0.
  out.Add(FormatDot("  SetLength(NodeArray, %d);", {dataModel.GenInfo().NrNodesPerElement}));
  for (const model::TSoilElem* element : elements) {
    out.Add(FormatDot("  Cluster := FDataModel.Clusters.Get(%d);", {element->ClusterID()}));
    // The count is an expression in the generated text, evaluated when that code runs, so it
    // reflects the cluster's elements at that moment and not those in the data model here.
    out.Add("  Soil := FDataModel.CreateNewSoilElement(Cluster.SoilElemList.Count, Cluster);");
    const model::TSoilElemNodes nodes = element->Nodes();
    for (std::size_t k = 0; k < nodes.size(); ++k)
      out.Add(FormatDot("    NodeArray[%d] := FDataModel.Nodes.Get(%d);", {static_cast<int>(k), nodes[k]->ID()}));
    out.Add({"  Soil.SetNodes(NodeArray);", "  Soil.TestFilter;", "  Soil.TestDegenerated;", "  Soil.IsActive := True;",
             "  Soil.CalculateDet;", ""});
  }
  out.Add({"end;", ""});
}

// Fetches an element by its zero-based global index. This relies on the elements created by
// FillSoil having the same numbering as in the data model.
std::string GetSoilLine(const model::TSoilElem& element) {
  return FormatDot("  Soil := FDataModel.SoilElementList.Get(TSoilElem.TGlobalID.CreateFromZeroBasedIndex(%d));",
                   {element.GlobalID().AsZeroBasedIndex()});
}

// Emits, for each element, a lookup followed by its stress points. A point's ID and coordinates go
// into InitializeStressPoints first; SP is fetched afterwards to set the IPL value.
void FillStressPoints(TCodeLines& out, const std::vector<model::TSoilElem*>& elements) {
  out.Add({"procedure TCodeProject.FillStressPoints;", "var", "  Soil: TSoilElem;", "  SP: TSTressPoint;",
           "  Num: Integer;", "begin"});
  for (const model::TSoilElem* element : elements) {
    out.Add(GetSoilLine(*element));
    for (int k = 0; k < element->NrStressPoints(); ++k) {
      const model::TStressPoint* point = element->GetStressPoint(k);
      // A missing point emits nothing, but k still counts it, so the index written is the one the
      // point has in its element: with point 1 of three missing, the text uses 0 and 2.
      if (point == nullptr) continue;
      const geometry::TVrkPointRec& c = point->Coord();
      out.Add(FormatDot("  Num := %d;", {point->ID()}));
      out.Add("  Soil.InitializeStressPoints(Num, " + G(c.X) + ", " + G(c.Y) + ", " + G(c.Z) + ");");
      out.Add(FormatDot("  SP := Soil.StressPoints[%d];", {k}));
      out.Add(FormatDot("  SP.SetIPL(%d);", {static_cast<int>(point->GetIPL())}));
    }
    out.Add("");
  }
  out.Add({"end;", ""});
}

void FillNodeResults(TCodeLines& out, const std::vector<model::TSoilElem*>& elements) {
  out.Add({"procedure TCodeProject.FillNodeResults;", "var", "  Soil: TSoilElem;", "begin"});
  for (const model::TSoilElem* element : elements) out.Add(GetSoilLine(*element));
  out.Add({"end;", ""});
}

// Writes the model's own line first and then one line per cluster. The points are passed as
// coordinates, not as node IDs. Clear is emitted even where no point follows, so a line that is
// empty here is emptied there too.
void FillPhreaticLines(TCodeLines& out, results::TDataModel& dataModel) {
  out.Add({"procedure TCodeProject.FillPhreaticLines;", "begin", "  FDataModel.IPhreaticLine.Clear;"});
  const auto point = [](const model::TNode& node) {
    const geometry::TVrkPointRec& c = node.Coord();
    return G(c.X) + ", " + G(c.Y) + ", " + G(c.Z);
  };
  const model::TNodeList& line = dataModel.IPhreaticLine();
  for (int i = 0; i < line.Count(); ++i) out.Add("  FDataModel.IPhreaticLine.Add(" + point(line[i]) + ");");
  model::TClusterList& clusters = dataModel.Clusters();
  for (int c = 0; c < clusters.Count(); ++c) {
    // Addresses the cluster by its position in the list, whereas FillClusters and FillSoil go
    // through Get with a number. The positions rest on FillClusters emitting the clusters in the
    // order of this same list.
    out.Add(FormatDot("  FDataModel.Clusters[%d].PhreaticLine.Clear;", {c}));
    const model::TNodeList& own = clusters.Items(c).PhreaticLine();
    for (int i = 0; i < own.Count(); ++i)
      out.Add(FormatDot("  FDataModel.Clusters[%d].PhreaticLine.Add(", {c}) + point(own[i]) + ");");
  }
  out.Add({"end;", ""});
}

}  // namespace

// Prepares text for a Pascal string literal; the enclosing quotes are added by the caller.
// Apostrophes are doubled, so dam's becomes dam''s, and control characters are dropped, because
// such a literal cannot run over a line break.
std::string QuotedCodeText(const std::string& text) {
  std::string quoted;
  for (const char c : text) {
    // Without the cast, bytes above 127 would be negative where char is signed and would be
    // dropped as control characters. This way UTF-8 text passes through unchanged.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) continue;
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  return quoted;
}

// Makes a Pascal identifier from the file name without its extension: 2d-dam.pas becomes _2d_dam.
// Bytes outside ASCII are replaced one by one, so a two-byte UTF-8 letter gives two underscores.
// An empty name gives a single underscore.
std::string CodeUnitName(const std::filesystem::path& fileName) {
  std::string name;
  for (const char c : fileName.stem().string()) {
    const auto code = static_cast<unsigned char>(c);
    name += code < 128 && (std::isalnum(code) || c == '_') ? c : '_';
  }
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) name.insert(name.begin(), '_');
  return name;
}

std::vector<std::string> TCodeExporter::Lines(const std::filesystem::path& fileName, const TCodeExportProject& project,
                                              results::TDataModel& dataModel) const {
  TCodeLines out;
  // Selected once for three sections, so that the stress point and node result sections name no
  // element that FillSoil leaves out.
  const std::vector<model::TSoilElem*> elements = ElementsBeforeFiltered(dataModel);
  UnitHead(out, fileName);
  CreateProject(out, project);
  // The class declares its procedures up front, so their bodies may stand in any order in the
  // unit; this sequence need not match the calls in CreateProject.
  FillDataModel(out, dataModel);
  FillSoilMat(out);
  FillGenInfo(out, dataModel);
  FillClusters(out, dataModel);
  FillNodes(out, dataModel);
  FillSoil(out, dataModel, elements);
  FillStressPoints(out, elements);
  FillNodeResults(out, elements);
  FillPhreaticLines(out, dataModel);
  // Delphi runs the initialization section when the program containing the unit starts, so the
  // project is registered without a further call.
  out.Add({"initialization", "  TCodeProjectList.Add(TCodeProject.Create);", "end."});
  // Lines() gives a reference to a member of the local object, so without std::move the whole
  // vector would be copied.
  return std::move(out.Lines());
}

void TCodeExporter::Export(const std::filesystem::path& fileName, const TCodeExportProject& project,
                           results::TDataModel& dataModel) const {
  // The text is built completely before WriteTextLines is called, so an exception while building
  // it occurs before that call.
  WriteTextLines(fileName, Lines(fileName, project, dataModel), true);
}

}  // namespace vrk::exports
