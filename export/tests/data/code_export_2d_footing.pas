unit _2D_footing;

interface

uses
  OutputProjectManager, MshGeometry, CodeProjectList;

type
  TCrackProjectManager = class(TOutputProjectManager);
  TCodeProject = class(TBaseCodeProject)
  private
    FProjectManager: TOutputProjectManager;
    FDataModel: TDataModel;

    procedure FillDataModel;
    procedure FillGenInfo;
    procedure FillSoilMat;
    procedure FillClusters;
    procedure FillNodes;
    procedure FillSoil;
    procedure FillStressPoints;
    procedure FillPhreaticLines;
    procedure FillNodeResults;

  public
    function CreateProject: TOutputProjectManager; override;
  end;

implementation

uses
  Forms, GlobalDataModelDefinitions, GlobalProjectEnvironmentDefinitions,
  FrmOutputProjectEnvironment, ViewFactory, NodeStressSmoother,
  Nodes, MshCluster, SoilElem, MaterialSets, StressPoints;

function TCodeProject.CreateProject: TOutputProjectManager;
begin
  FProjectManager := TOutputProjectManager.Create(Application.MainForm,'tester',
                            '', 4, catCalculationResults, smStandalone);

  TCrackProjectManager(FProjectManager).FProjectType := TProjectType(2);

  FDescription := 'Footing';

  FillDataModel;
  FillGenInfo;
  FillSoilMat;
  FillClusters;
  FillNodes;
  FillSoil;
  FillPhreaticLines;

  FDataModel.InitializeQovXZDiagonal;
  FDataModel.InitializeQovSoilElements;
  FillStressPoints;
  FillNodeResults;

  FDataModel.PostProcessStructures;
  FDataModel.FillStructureTypeList;

  FDataModel.InitializeSoilElementAdjacencies;
  FDataModel.DetermineSoilElementWaterLoadAdjacencies;
  FDataModel.InitializeSoilStructureAdjacencies;

  FDataModel.SoilElementList.MakeStrains(FDataModel.AnalysisType, FDataModel.Is3D, FDataModel.NrNodesPerElement);

  FDataModel.DetermineMaximumLoadValues;
  FDataModel.InitializeActiveLoadsCounters;

  FDataModel.SmoothStructureStresses;
  TNodeStressSmoother.SmoothSoil(FDataModel);

  FDataModel.InitializePhreaticLevel;
  FDataModel.CheckUsedSoilModel;

  Result := FProjectManager;

end;

procedure TCodeProject.FillDataModel;
begin
  FDataModel := FProjectManager.DataModel;

  FDataModel.NrNodesPerElement := 6;
  FDataModel.Is3D := False;
  FDataModel.AnalysisType := TAnalysisType(0);
  FDataModel.DoReadStressPointData := True;

end;

procedure TCodeProject.FillSoilMat;
var
  SoilMatSet: TSoilMatSet;
begin
end;

procedure TCodeProject.FillGeninfo;
begin
  FDataModel.GenInfo.UnitF := 'kN';
  FDataModel.GenInfo.UnitL := 'm';
  FDataModel.GenInfo.UnitT := 'day';
  FDataModel.GenInfo.UnitTemp := '';
  FDataModel.GenInfo.UnitMass := '';
  FDataModel.GenInfo.UnitEnergy := '';
  FDataModel.GenInfo.UnitPower := '';
  FDataModel.GenInfo.GravityAngle := -90;
  FDataModel.GenInfo.AccelerationX := 0;
  FDataModel.GenInfo.AccelerationY := 0;
  FDataModel.GenInfo.Gravity := 9.81;
  FDataModel.GenInfo.WWater := 0;
  FDataModel.GenInfo.Declination := 0;
  FDataModel.GenInfo.NrStressPointsPerElement := 3;
  FDataModel.GenInfo.NrMaterialPointsPerElement := 0;
  FDataModel.GenInfo.NrNodes := 0;
  FDataModel.GenInfo.NTot2D := 0;
  FDataModel.GenInfo.NumIntEl := 0;
  FDataModel.GenInfo.NumClus2D := 0;
  FDataModel.GenInfo.NumClus3D := 0;
  FDataModel.GenInfo.NrSoilElements := 0;
  FDataModel.GenInfo.SmallestElem := 0.125;
  FDataModel.GenInfo.NumSeg := 1;
  FDataModel.GenInfo.NrSideNodes := 3;
  FDataModel.GenInfo.NrSideStressPoints := 0;
  FDataModel.CalcInfo.UpdatedMesh := True;
end;

  // Clusters
procedure TCodeProject.FillClusters;
var
  Cluster: TCluster;
begin
  FDataModel.Clusters.Add(1);
  Cluster := FDataModel.Clusters.Get(1);
  Cluster.ID := 1;
  Cluster.Nel := 3;
  Cluster.ddVolume := 1E-020;
  Cluster.dVolume := -0.25;
end;

procedure TCodeProject.FillNodes;
var
  Node: TNode;
begin
  Node := FDataModel.Nodes.Add(1, 0, 0, 0);
  Node := FDataModel.Nodes.Add(2, 2, 0, 0);
  Node := FDataModel.Nodes.Add(3, 2, 0.333333333333333, 0);
  Node := FDataModel.Nodes.Add(4, 1, 0, 0);
  Node := FDataModel.Nodes.Add(5, 2, 0.166666666666667, 0);
  Node := FDataModel.Nodes.Add(6, 1, 0.166666666666667, 0);
  Node := FDataModel.Nodes.Add(7, 0, 0.333333333333333, 0);
  Node := FDataModel.Nodes.Add(8, 1, 0.333333333333333, 0);
  Node := FDataModel.Nodes.Add(9, 0, 0.166666666666667, 0);
  Node := FDataModel.Nodes.Add(10, -1E-007, 12345.6789012346, 0);
end;

procedure TCodeProject.FillSoil;
var
  Cluster: TCluster;
  NodeArray: array of TNode;
  Soil: TSoilElem;
begin
  SetLength(NodeArray, 6);
  Cluster := FDataModel.Clusters.Get(1);
  Soil := FDataModel.CreateNewSoilElement(Cluster.SoilElemList.Count, Cluster);
    NodeArray[0] := FDataModel.Nodes.Get(1);
    NodeArray[1] := FDataModel.Nodes.Get(2);
    NodeArray[2] := FDataModel.Nodes.Get(3);
    NodeArray[3] := FDataModel.Nodes.Get(4);
    NodeArray[4] := FDataModel.Nodes.Get(5);
    NodeArray[5] := FDataModel.Nodes.Get(6);
  Soil.SetNodes(NodeArray);
  Soil.TestFilter;
  Soil.TestDegenerated;
  Soil.IsActive := True;
  Soil.CalculateDet;

end;

procedure TCodeProject.FillStressPoints;
var
  Soil: TSoilElem;
  SP: TSTressPoint;
  Num: Integer;
begin
  Soil := FDataModel.SoilElementList.Get(TSoilElem.TGlobalID.CreateFromZeroBasedIndex(0));
  Num := 1;
  Soil.InitializeStressPoints(Num, 0, 0, 0);
  SP := Soil.StressPoints[0];
  SP.SetIPL(0);
  Num := 2;
  Soil.InitializeStressPoints(Num, 0, 0, 0);
  SP := Soil.StressPoints[1];
  SP.SetIPL(3);
  Num := 3;
  Soil.InitializeStressPoints(Num, 0, 0, 0);
  SP := Soil.StressPoints[2];
  SP.SetIPL(0);

end;

procedure TCodeProject.FillNodeResults;
var
  Soil: TSoilElem;
begin
  Soil := FDataModel.SoilElementList.Get(TSoilElem.TGlobalID.CreateFromZeroBasedIndex(0));
end;

procedure TCodeProject.FillPhreaticLines;
begin
  FDataModel.IPhreaticLine.Clear;
  FDataModel.IPhreaticLine.Add(0, 0.25, 0);
  FDataModel.IPhreaticLine.Add(2, 0.125, 0);
  FDataModel.Clusters[0].PhreaticLine.Clear;
  FDataModel.Clusters[0].PhreaticLine.Add(0, 0.5, 0);
end;

initialization
  TCodeProjectList.Add(TCodeProject.Create);
end.
