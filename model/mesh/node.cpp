#include "model/mesh/node.h"

#include <cmath>
#include <limits>

#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::model {

namespace {
constexpr double kSamePositionDistance = 1e-12;
}  // namespace

std::int32_t TNode::Idx() const {
  if (FID == std::numeric_limits<std::int32_t>::min())
    throw runtime::EMathError("Node ID " + std::to_string(FID) + " has no index");
  return FID - 1;
}

void TNode::SetUpdatedCoord(const geometry::TVrkPointRec& value) {
  if (geometry::TVrkPointRec::Distance(FCoord, value) < kSamePositionDistance) {
    FUpdatedCoord.reset();
  } else if (FUpdatedCoord) {
    *FUpdatedCoord = value;
  } else {
    FUpdatedCoord = std::make_unique<geometry::TVrkPointRec>(value);
  }
}

void TNode::Assign(const TNode& node) {
  FID = node.FID;
  FCoord = node.FCoord;
  FSoilMiddleNode = node.FSoilMiddleNode;
  FIsSoilNode = node.FIsSoilNode;
}

void TNode::Scale(double factor) {
  FCoord = factor * FCoord;
  if (FUpdatedCoord) *FUpdatedCoord = factor * *FUpdatedCoord;
}

std::string TNode::Name() const { return runtime::TranslateUiText("Node") + " " + std::to_string(FID); }

std::string TNode::ToString() const { return Name() + " " + UpdatedCoord().AsString(); }

TNode& TNodeList::operator[](int index) {
  if (index < 0 || index >= Count())
    throw runtime::EIndexOutOfBounds("Node list index out of bounds (" + std::to_string(index) + ")");
  return FNodes[static_cast<std::size_t>(index)];
}

const TNode& TNodeList::operator[](int index) const { return const_cast<TNodeList&>(*this)[index]; }

TNode& TNodeList::Add(double x, double y, double z) { return AddNode(Count() + 1, x, y, z); }

TNode& TNodeList::AddNode(std::int32_t id, double x, double y, double z) { return FNodes.emplace_back(id, x, y, z); }

TNode* TNodeList::Get(std::int32_t nodeNum) {
  if (nodeNum <= 0 || nodeNum > Count()) return nullptr;
  TNode& node = FNodes[static_cast<std::size_t>(nodeNum - 1)];
  return node.ID() == nodeNum ? &node : GetNodeByID(nodeNum);
}

const TNode* TNodeList::Get(std::int32_t nodeNum) const { return const_cast<TNodeList*>(this)->Get(nodeNum); }

TNode* TNodeList::GetNodeByID(std::int32_t id) {
  for (TNode& node : FNodes)
    if (node.ID() == id) return &node;
  return nullptr;
}

const TNode* TNodeList::GetNodeByID(std::int32_t id) const { return const_cast<TNodeList*>(this)->GetNodeByID(id); }

void TNodeList::ConvertCoord(double coordFactor) {
  if (IsUnitFactor(coordFactor)) return;
  for (TNode& node : FNodes) node.Scale(coordFactor);
}

bool IsUnitFactor(double factor) { return std::fabs(factor - 1.0) <= 1e-12; }

}  // namespace vrk::model
