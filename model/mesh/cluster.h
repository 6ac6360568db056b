#pragma once
// Clusters and the structure material sets of the mesh files.
//
// TCluster is one soil region: its elements (a non-owning element list), its
// material assignment with a cached display colour and a summary of the
// material's properties, connectivity numbers, volumes, phreatic line and the
// state flags the data model and the plots need. TClusterList holds the
// clusters by ID. TQovMatData is one structure material set with its
// nonlinear curves; TQovMatSetList holds them and merges grout-body sets into
// anchor sets.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/arrays.h"
#include "geometry/point.h"
#include "model/mesh/material_services.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"

namespace vrk::model {

enum TClusterState : std::uint8_t { csWater, csSoil, csBoth, csNone };

// How the phreatic level of a cluster is defined. Further kinds join with the
// loaders that read them.
enum TPhreaticSurfaceDefinitionType : std::uint8_t { psGeneralPhreaticLevel, psUserDefinedPhreaticLevel };

class TCluster {
 public:
  // "materials" gives access to the project's materials; may be null, then
  // the cluster never has a material. It must outlive the cluster.
  TCluster(std::int32_t no, const IClusterMaterials* materials);
  TCluster(const TCluster&) = delete;
  TCluster& operator=(const TCluster&) = delete;

  std::int32_t No() const { return FNo; }
  void SetNo(std::int32_t value) { FNo = value; }
  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t value) { FID = value; }
  TSoilElemList& SoilElemList() { return FSoilElementList; }
  const TSoilElemList& SoilElemList() const { return FSoilElementList; }
  TClusterState State() const { return FState; }
  void SetState(TClusterState value) { FState = value; }
  std::int32_t NPts() const { return FNPts; }
  void SetNPts(std::int32_t value) { FNPts = value; }
  std::int32_t Nel() const { return FNel; }
  void SetNel(std::int32_t value) { FNel = value; }
  std::int32_t NCon() const { return FNCon; }
  void SetNCon(std::int32_t value) { FNCon = value; }
  double Volume() const { return FVolume; }
  void SetVolume(double value) { FVolume = value; }
  double dVolume() const { return FdVolume; }
  void SetdVolume(double value) { FdVolume = value; }
  double ddVolume() const { return FddVolume; }
  void SetddVolume(double value) { FddVolume = value; }
  bool DoDraw() const { return FDoDraw; }
  void SetDoDraw(bool value) { FDoDraw = value; }
  TNodeList& PhreaticLine() { return FPhreaticLine; }
  TPhreaticSurfaceDefinitionType PhreaticSurfaceType() const { return FPhreaticSurfaceType; }
  void SetPhreaticSurfaceType(TPhreaticSurfaceDefinitionType value) { FPhreaticSurfaceType = value; }
  TVrkMaterial* Material() const { return FMaterial; }
  bool IsDry() const { return FIsDry; }
  void SetIsDry(bool value) { FIsDry = value; }
  bool HasSoil() const { return FHasSoil; }
  void SetHasSoil(bool value) { FHasSoil = value; }
  const geometry::TVrkPointRec& CenterPoint() const { return FCenterPoint; }
  // The summary of the soil material; null until a material services object
  // has read one.
  const TMaterialProperties* MaterialProperties() const { return FMaterialProperties.get(); }
  std::int32_t UDSMOffset() const { return FUDSMOffset; }
  void SetUDSMOffset(std::int32_t value) { FUDSMOffset = value; }
  std::int32_t StateParameterCount() const { return FStateParameterCount; }
  void SetStateParameterCount(std::int32_t value) { FStateParameterCount = value; }
  double Deconfinement() const { return FDeconfinement; }
  void SetDeconfinement(double value) { FDeconfinement = value; }
  bool IsFiltered() const { return FIsFiltered; }
  void SetIsFiltered(bool value) { FIsFiltered = value; }

  // Grows the element list to "elementCount" (null) positions when shorter.
  void AnticipateSoilElementCount(int elementCount) { FSoilElementList.Grow(elementCount); }
  void AddConnectivity(std::int32_t connec) { FConnec.Add(connec); }
  const geometry::TIntegerArray& GetConnectivity() const { return FConnec; }

  // 0 without a material, else the absolute stored number.
  std::int32_t SoilMatNo() const;
  // A changed value is stored, the material looked up by its absolute value,
  // the colour cache reset, DoDraw cleared for a negative number (a hidden
  // cluster) and the material summary reloaded. The same value again does
  // nothing.
  void SetSoilMatNo(std::int32_t value);
  // The material's colour, or kDefaultSoilColor without one; cached until
  // the next SoilMatNo change.
  std::int32_t SoilMatColor() const;
  // False without soil or elements; else the IsActive of the first
  // unfiltered element; false when all are filtered.
  bool IsActive() const;
  // The mean of the element centres weighted by their Det; (0, 0, 0) when
  // the weights sum to at most 1e-10.
  void CalculateCenterPoint();

 private:
  std::int32_t FNo;
  std::int32_t FID = 0;
  TSoilElemList FSoilElementList{false};
  TClusterState FState = csBoth;
  std::int32_t FNPts = 0;
  geometry::TIntegerArray FConnec;
  std::int32_t FNel = 0;
  std::int32_t FNCon = 0;
  double FVolume = 0;
  double FdVolume = 0;
  double FddVolume = 0;
  bool FDoDraw = true;
  TNodeList FPhreaticLine;
  TPhreaticSurfaceDefinitionType FPhreaticSurfaceType = psGeneralPhreaticLevel;
  const IClusterMaterials* FMaterialList;
  TVrkMaterial* FMaterial = nullptr;
  std::int32_t FSoilMatNo = 0;
  bool FIsDry = false;
  bool FHasSoil = true;
  geometry::TVrkPointRec FCenterPoint;
  std::shared_ptr<const TMaterialProperties> FMaterialProperties;
  std::int32_t FUDSMOffset = 0;
  std::int32_t FStateParameterCount = 0;
  mutable std::int32_t FSoilMatColor = -1;
  double FDeconfinement = 0;
  bool FIsFiltered = false;
};

// An owning list of clusters; the cluster with ID k stands at position k - 1.
class TClusterList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TCluster& Add(std::unique_ptr<TCluster> cluster);
  TCluster& Items(int index) const;
  // The cluster at position clusterID - 1; outside the list raises
  // runtime::EIndexOutOfBounds naming the ID.
  TCluster& GetClusterByID(std::int32_t clusterID) const;
  void Clear() { FItems.clear(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<TCluster>> FItems;
};

// The two value columns of one nonlinear curve (for example normal force
// over strain).
struct TArrNLMat {
  geometry::TDoubleArray X;
  geometry::TDoubleArray Y;
};

enum TEE : std::uint8_t { eeElastic, eeElastoplastic };

// One structure material set of the mesh file. A plain record: every value
// is only stored. A_ marks anchor values, P_ pile values, B_ beam section
// values.
struct TQovMatData {
  std::uint8_t StrID = 0;  // the kind of structure the set belongs to
  bool Linear = false;
  std::int32_t DefaultVal = 0;
  std::int32_t PrincipalAxisDir = 0;
  std::int32_t UserDefVal = 0;
  double B_A = 0, B_Gamma = 0, B_Ex = 0, B_Iz = 0, B_Iy = 0, B_Iyz = 0, B_vx = 0;
  double D = 0;  // a diameter (see MergeAnchorGrout)
  double Gamma = 0, Exx = 0, Eyy = 0, Exz = 0, Gxx = 0, Gyy = 0, Gxz = 0;
  double Vxx = 0, Vyy = 0, Vxz = 0;
  double S_EAL = 0;
  std::int32_t CurveID = 0;
  TArrNLMat NxEx, MzKz, MyKy;
  std::int32_t MaxNLP = 0;
  TArrNLMat NxxExx, NyyEyy, QxyPxy, QxzPxz, QyzPyz, MxxKxx, MyyKyy, MxyKxy, NE;
  std::int32_t NPNeCount = 0, NPMyKyCount = 0, NPMzKzCount = 0, ID = 0;
  std::string Name;
  std::int32_t nrNEPoints = 0, nrMultilinPoints = 0;
  double P_TTop = 0, A_MinForce = 0, A_FMAX = 0, P_TMax = 0, P_Nu = 0, A_Spacing = 0;
  std::int32_t SkinResistance = 0;
  std::int32_t nrMzzKPoints = 0;
  double A_EA = 0, P_FMax = 0, P_TBottom = 0;
  TEE A_EE = eeElastic;
  std::int32_t nrMyyKPoints = 0;
  std::uint8_t NC_8MK[32] = {};
  geometry::TDoubleArray P_NEValues, P_MyyKValues, P_MzzKValues, P_MultilinPoints;
};

class TQovMatSetList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // Appends a new empty set and returns it.
  TQovMatData& Add();
  // The set at a position; raises runtime::EIndexOutOfBounds outside.
  TQovMatData& GetMaterialSet(int index) const;
  int CountNrTypes(std::uint8_t strType) const;
  // The list position of the index-th (zero-based) set of that kind, -1
  // when there are fewer.
  int GetIndexType(std::uint8_t strType, int index) const;
  // The Name of the first set of that kind and ID, else the translated
  // "Unknown".
  std::string GetMatDescription(std::uint8_t strID, std::int32_t matNr) const;
  void Clear() { FItems.clear(); }
  // Pairs the grout-body sets (kind 5) with the last anchor sets (kind 4):
  // each grout body takes the anchor's section, stiffness and pile values and
  // the diameter of a circle of its area; the paired anchor sets are removed.
  // Nothing happens without grout bodies or with no more anchors than them.
  void MergeAnchorGrout();

  std::int32_t BeamMatCount = 0, BeamMatLCount = 0, BeamMatNLCount = 0, WallPlateMatCount = 0, SpringMatCount = 0,
               SpringMatNLCount = 0, BeamMaxNLProp = 0, WallPlateMaxNLProp = 0, SpringMaxNLProp = 0;

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<TQovMatData>> FItems;
};

}  // namespace vrk::model
