unit no_clusters;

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

  FDescription := 'Nodes only';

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
  FDataModel.CalcInfo.UpdatedMesh := False;
end;

  // Clusters
procedure TCodeProject.FillClusters;
var
  Cluster: TCluster;
begin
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
end;

procedure TCodeProject.FillStressPoints;
var
  Soil: TSoilElem;
  SP: TSTressPoint;
  Num: Integer;
begin
end;

procedure TCodeProject.FillNodeResults;
var
  Soil: TSoilElem;
begin
end;

procedure TCodeProject.FillPhreaticLines;
begin
  FDataModel.IPhreaticLine.Clear;
end;

initialization
  TCodeProjectList.Add(TCodeProject.Create);
end.
