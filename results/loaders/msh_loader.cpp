/*
 * Builds the 2D mesh in the data model from the blocks of the mesh file. ReadBlocks fixes the
 * order, because each step leans on earlier ones: soil elements are dealt out by the clusters'
 * element counts and point to nodes already made, and stress point coordinates go to elements
 * already made. The node, element and stress point counts must already be in the general
 * information, as the block sizes are checked against them. The steps ask MayRead first, so one
 * reported problem turns the following ones into no-ops.
 */
#include "results/loaders/msh_loader.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "files/binary_file.h"
#include "geometry/point.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/phases/gen_info.h"
#include "results/datamodel/data_model.h"
#include "runtime/translation.h"

namespace vrk::results {

namespace {

// The global ID that takes a filtered element out of the way of the
// numbering, above every real element.
constexpr std::int32_t kFilteredElementIDOffset = 0x10000000;

bool MshIsVersion7(const files::TBinaryFile& file) {
  // The version digit is the seventh character of the header; a shorter header counts as another
  // version.
  const std::string& header = file.Header();
  return header.size() > 6 && header[6] == '7';
}

}  // namespace

// Pass true for structure blocks, which also need the data model's consent; the mesh itself is
// read with false.
bool TMshLoader::MayRead(bool structure) const {
  if (HasErrors() || DataModel().GetIsRodkin()) return false;
  return !structure || DataModel().ShouldReadStructures();
}

void TMshLoader::ReadBlocks() {
  // A version 7 file goes through four steps only; the fixities, contour, stress points and the
  // rest are not asked for.
  if (BinFile() != nullptr && MshIsVersion7(*BinFile())) {
    ReadNodeCoordinates();
    ReadClusters();
    ReadSoilElements();
    ReadInterfaces();
    return;
  }
  ReadNodeCoordinates();
  ReadFixities();
  ReadPrescribedFixities();
  ReadClusters();
  ReadContour();
  ReadSoilElements();
  ReadStressPoints();
  ReadContractionNodes();
  ReadInterfaces();
  ReadPlates();
  ReadTunnelNumbers();
  ReadGeoTextiles();
  ReadAnchors();
  ReadLoads();
  ReadPrescribedDisplacements();
  ReadEmbeddedBeams();
  ReadDrains();
  ReadWells();
  ReadBoundaryConditionDrains();
  ReadBoundaryConditionWells();
  ReadLineDrains();
  ReadWellLines();
}

void TMshLoader::ReadNodeCoordinates() {
  if (!MayRead(false)) return;
  const TDblBlockView coordinates = Blocks().Doubles("NODECOO");
  // The tests run left to right and stop at the first failure, so no node is made from a block of
  // the wrong size or with a coordinate that is not finite.
  if (!coordinates.Present() ||
      !coordinates.RequireCount(2 * static_cast<std::int64_t>(DataModel().GenInfo().NrNodes)) ||
      !coordinates.RequireFiniteCoordinates(2))
    return;
  model::TNodeList& nodes = DataModel().Nodes();
  // The values come as x, y pairs: node 1 takes values 0 and 1, node 2 values 2 and 3. The third
  // coordinate is 0.
  const std::span<const double> xy = coordinates.Values();
  for (std::size_t k = 0; k + 1 < xy.size(); k += 2) nodes.Add(xy[k], xy[k + 1], 0.0).SetIsSoilNode(true);
  DataModel().SetLastMeshNodeIndex(nodes.Count() + 1);
}

void TMshLoader::ReadFixities() {
  if (!MayRead(false) || DataModel().CallType() == model::TCallType::CurveResults) return;
  TBlockAccess blocks = Blocks();
  model::TNodeList& nodes = DataModel().Nodes();

  const TIntBlockView fixities = blocks.Ints("FIXATIO", TBlockNeed::Optional);
  // Every node number names a node before any is listed.
  for (int k = 0; k < fixities.Count(); ++k)
    if (fixities.Values()[static_cast<std::size_t>(k)] >= 0 && fixities.Node(k, nodes) == nullptr) return;
  // A negative value is a switch between the directions, not a node: 4, 7, -1, 7, 9 fixes nodes 4
  // and 7 in x and nodes 7 and 9 in y. A second negative value would switch back to x.
  bool inX = true;
  for (const std::int32_t value : fixities.Values()) {
    if (value < 0)
      inX = !inX;
    else
      (inX ? DataModel().FixationsX() : DataModel().FixationsY()).push_back(value);
  }

  const TIntBlockView rotations = blocks.Ints("FIXROTA", TBlockNeed::Optional);
  std::vector<std::int32_t>& rotFix = DataModel().RotFix();
  rotFix.insert(rotFix.end(), rotations.Values().begin(), rotations.Values().end());

  const TIntBlockView inputNodes = blocks.Ints("SIGNODE", TBlockNeed::Optional);
  std::vector<std::int32_t>& input = DataModel().InputNodes();
  // The first value of the block is not taken over, so a block with one value adds nothing.
  if (inputNodes.Count() > 1) input.insert(input.end(), inputNodes.Values().begin() + 1, inputNodes.Values().end());

  // A later input node on the same spot as an earlier one is dropped; the
  // first entry and zero entries always stay.
  for (std::size_t k = input.size(); k-- > 1;) {
    const model::TNode* node = input[k] != 0 ? nodes.Get(input[k]) : nullptr;
    if (node == nullptr) continue;
    for (std::size_t earlier = 0; earlier < k; ++earlier) {
      const model::TNode* other = input[earlier] != 0 ? nodes.Get(input[earlier]) : nullptr;
      if (other != nullptr && geometry::TVrkPointRec::Distance(node->Coord(), other->Coord()) < 1e-10) {
        // The outer loop goes from the end to the front, so the erase shifts only entries already
        // compared. The break is needed because k no longer stands for the same entry.
        input.erase(input.begin() + static_cast<std::ptrdiff_t>(k));
        break;
      }
    }
  }
}

void TMshLoader::ReadPrescribedFixities() {
  if (!MayRead(false) || DataModel().CallType() == model::TCallType::CurveResults) return;
  const TDblBlockView prescribed = Blocks().Doubles("DISPLA2", TBlockNeed::Optional);
  if (!prescribed.Present()) return;
  // Each triple is a node number, an x and a y value. The division drops an incomplete last
  // triple: 7 values make 2.
  const int triples = prescribed.Count() / 3;
  // All node numbers are converted before the lists are cleared, so a bad one leaves the earlier
  // fixities in place.
  std::vector<std::int32_t> numbers(static_cast<std::size_t>(triples));
  for (int t = 0; t < triples; ++t)
    if (!prescribed.NodeNumber(3 * t, numbers[static_cast<std::size_t>(t)])) return;

  std::vector<std::int32_t>& fixX = DataModel().FixationsX();
  std::vector<std::int32_t>& fixY = DataModel().FixationsY();
  // When this block is present it replaces the fixities that ReadFixities listed, instead of
  // adding to them.
  fixX.clear();
  fixY.clear();
  DataModel().FixationsZ().clear();
  const std::span<const double> v = prescribed.Values();
  // Node 12 with 0 and 0 is fixed in both directions, with 0 and 1e11 in x only, and with 0 and
  // 0.02 in neither, since the real displacement in y rules out the x entry.
  for (int t = 0; t < triples; ++t) {
    const double dx = std::fabs(v[static_cast<std::size_t>(3 * t + 1)]);
    const double dy = std::fabs(v[static_cast<std::size_t>(3 * t + 2)]);
    // A prescribed zero fixes its direction when the other direction is
    // zero too or free (a magnitude above 1e10).
    if (dx < 1e-10 && (dy < 1e-10 || dy > 1e10)) fixX.push_back(numbers[static_cast<std::size_t>(t)]);
    if (dy < 1e-10 && (dx < 1e-10 || dx > 1e10)) fixY.push_back(numbers[static_cast<std::size_t>(t)]);
  }
}

void TMshLoader::ReadClusters() {
  if (!MayRead(false)) return;
  // The block holds pairs of point count and element count, one pair per cluster, then a single
  // -1, then the point numbers of the clusters one after the other.
  const TIntBlockView block = Blocks().Ints("CLUSTER");
  if (!block.Present()) return;
  const std::span<const std::int32_t> v = block.Values();
  const std::int64_t count = block.Count();

  std::int64_t i = 0;
  std::vector<model::TCluster*> created;
  // Stopping before count - 2 keeps the second value of the pair inside the block even when no -1
  // is found.
  while (2 * i < count - 2 && v[static_cast<std::size_t>(2 * i)] != -1) {
    // A negative count would walk backwards through the block.
    if (v[static_cast<std::size_t>(2 * i)] < 0 || v[static_cast<std::size_t>(2 * i + 1)] < 0) {
      block.ReportWrongSize();
      return;
    }
    ++i;
  }
  for (std::int64_t c = 0; c < i; ++c) {
    // Clusters are numbered from 1 in the order of their pairs, which is also the order of their
    // point lists and element rows.
    model::TCluster& cluster = DataModel().SoilSetUp().AddCluster(static_cast<std::int32_t>(c + 1));
    cluster.SetNPts(v[static_cast<std::size_t>(2 * c)]);
    cluster.SetNel(v[static_cast<std::size_t>(2 * c + 1)]);
    created.push_back(&cluster);
  }
  // Skips the pairs and the one closing value. With 3, 2, 4, 5, -1 there are two clusters, so p
  // starts at 5; the first takes values 5 to 7 and the second 8 to 11.
  std::int64_t p = 2 * i + 1;
  for (model::TCluster* cluster : created) {
    // Checked per cluster just before its points are copied; on failure the clusters before it
    // keep their points.
    if (count < p + cluster->NPts()) {
      AddError(runtime::TranslateUiText("Read past end of ") + block.QualifiedName());
      return;
    }
    for (std::int32_t k = 0; k < cluster->NPts(); ++k) cluster->AddConnectivity(v[static_cast<std::size_t>(p + k)]);
    p += cluster->NPts();
  }
}

void TMshLoader::ReadContour() {
  if (!MayRead(false)) return;
  const TIntBlockView block = Blocks().Ints("CONTOUR");
  if (!block.Present()) return;
  std::vector<std::int32_t>& contour = DataModel().Contour();
  contour.assign(block.Values().begin(), block.Values().end());
}

void TMshLoader::ReadSoilElements() {
  // Cleared before the MayRead test, so a note from an earlier reading does not survive when this
  // one is not made.
  DataModel().SetLeftOutElementNote({});
  if (!MayRead(false)) return;
  TBlockAccess blocks = Blocks();
  const TIntBlockView connectivity = blocks.Ints("SOILELM");
  const TDblBlockView determinants = blocks.Doubles("SOILELM");
  const model::TGenInfo& info = DataModel().GenInfo();
  const std::int64_t npe = info.NrNodesPerElement;
  const std::int64_t nrElements = info.NrSoilElements;
  // One leading value comes before the rows: 10 elements of 15 nodes need 151 values, and row 2,
  // counted from 0, starts at index 31.
  if (connectivity.Present()) connectivity.RequireCount(npe * nrElements + 1);
  if (determinants.Present()) determinants.RequireCount(nrElements);
  if (HasErrors()) return;

  // The clusters may not ask for more rows than the blocks hold, and every
  // row's nodes must exist, before the first element is made.
  std::int64_t rows = 0;
  for (const auto& cluster : DataModel().Clusters()) rows += std::max(0, cluster->Nel());
  // Fewer rows than elements pass; clusters asking for 60 and 50 rows out of 100 elements are
  // refused, as the loop below would run off the block.
  if (rows > nrElements) {
    connectivity.ReportWrongSize();
    return;
  }
  model::TNodeList& nodes = DataModel().Nodes();
  for (std::int64_t k = 1; k <= rows * npe; ++k)
    if (connectivity.Node(k, nodes) == nullptr) return;
  TSoilElementSetUp& setUp = DataModel().SoilSetUp();
  model::TSoilElemList& elements = DataModel().SoilElementList();
  // The checks that can return stand before this call, so that the matching EndLargeAdd is reached
  // on the normal path.
  elements.StartLargeAdd();
  std::int32_t globalID = 1;
  // Runs on across the clusters: if the first has 5 elements, the second starts at row 5.
  std::int64_t row = 0;
  // Sized only for real rows: with no elements the node count per element
  // is bounded by nothing in the file.
  std::vector<model::TNode*> elementNodes(rows > 0 ? static_cast<std::size_t>(npe) : 0);
  for (const auto& clusterPtr : DataModel().Clusters()) {
    model::TCluster* cluster = clusterPtr.get();
    cluster->SoilElemList().StartLargeAdd();
    for (std::int32_t e = 0; e < cluster->Nel(); ++e, ++row) {
      model::TSoilElem* element = setUp.CreateNewSoilElement(
          model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(globalID), cluster, false, 0, false);
      ++globalID;
      for (std::int64_t j = 0; j < npe; ++j)
        elementNodes[static_cast<std::size_t>(j)] =
            nodes.Get(connectivity.Values()[static_cast<std::size_t>(1 + row * npe + j)]);
      element->SetNodes(elementNodes);
      element->TestFilter();
      if (element->IsFiltered()) {
        // Its corners coincide: it names a node twice.
        if (DataModel().LeftOutElementNote().empty())
          DataModel().SetLeftOutElementNote(
              LeftOutElementText(row + 1,
                                 FirstRepeatedNode(connectivity.Values().subspan(
                                     static_cast<std::size_t>(1 + row * npe), static_cast<std::size_t>(npe))),
                                 connectivity.QualifiedName()));
        // The next element takes the number this one had.
        const std::int32_t old = element->GlobalID().AsOneBasedIndex();
        // The list count goes into the number, so that filtered elements get different ones: a
        // count of 7 gives 0x10000000 + 8 when counted from one.
        const std::int32_t moved =
            model::TSoilElem::TGlobalID::CreateFromZeroBasedIndex(elements.Count() + kFilteredElementIDOffset)
                .AsOneBasedIndex();
        // Both lists are told the old and the new number, and the element itself is changed to
        // match, so that the three agree.
        cluster->SoilElemList().Renumber(old, moved);
        elements.Renumber(old, moved);
        element->SetGlobalID(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(moved));
        // If element 7 is filtered, the next one is numbered 7 as well. Only the number is taken
        // back; row still moves on, since the filtered element has its place in the file.
        --globalID;
      }
      element->TestDegenerated();
      // Indexed by the row and not by the global ID, because the two drift apart after the first
      // filtered element.
      element->SetDet(determinants.Values()[static_cast<std::size_t>(row)]);
    }
    cluster->SoilElemList().EndLargeAdd();
  }
  elements.EndLargeAdd();
  setUp.InitializeSoilElements();

  double smallest = 1e200;
  for (const double det : determinants.Values()) smallest = std::min(smallest, std::fabs(det));
  // Half the square root of the smallest magnitude: 0.04 gives 0.1. The determinants of filtered
  // elements are included.
  DataModel().GenInfo().SmallestElem = 0.5 * std::sqrt(smallest);
}

void TMshLoader::ReadStressPoints() {
  if (!MayRead(false)) return;
  const TDblBlockView block = Blocks().Doubles("GPOINTS");
  if (!block.Present()) return;
  model::TSoilElemList& elements = DataModel().SoilElementList();
  const std::int64_t nInt = DataModel().GenInfo().NrStressPointsPerElement;
  // The block holds the x values of all points, then all their y values; half is the length of one
  // part and thus the offset from an x to its y.
  const std::int64_t half = elements.Count() * nInt;
  if (!block.RequireCount(2 * half)) return;
  // An element family with another number of stress points would number its
  // points differently, and the values would land on the neighbours' points.
  for (const model::TSoilElem* element : elements)
    if (element != nullptr && element->NrStressPoints() != nInt) {
      block.ReportWrongSize();
      return;
    }

  // Comes after the checks and before the loop, which asks the elements for their stress points.
  DataModel().SoilSetUp().InitializeStressPoints();
  const std::span<const double> v = block.Values();
  for (int e = 0; e < elements.Count(); ++e) {
    model::TSoilElem* element = elements.Items(e);
    if (element == nullptr) continue;
    for (std::int64_t i = 0; i < nInt; ++i) {
      model::TStressPoint* point = element->GetStressPoint(static_cast<int>(i));
      if (point == nullptr) continue;
      // With 2 elements of 3 points half is 6, so the last point of the second element has its x
      // at 5 and its y at 11. The index comes from e and i, so a skipped element or point does not
      // shift those after it.
      const std::size_t at = static_cast<std::size_t>(e * nInt + i);
      point->SetCoord({v[at], v[static_cast<std::size_t>(half) + at], 0.0});
    }
  }
}

}  // namespace vrk::results
