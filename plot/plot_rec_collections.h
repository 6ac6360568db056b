#pragma once
// Node and stress-point collections: a whole mesh's nodes or stress points
// drawn from one set of flat arrays. Every node becomes a small sphere (or,
// in the point-sprite variant, a textured square), every stress point a
// small octahedron. Each symbol gets its own picking colour, so a picked
// pixel leads back to the symbol (GetSubItem of colour - start colour).
//
// Array layouts (read by the collection renderers of every level):
// - node spheres: 3 floats per vertex and per normal, 3 colour bytes
//   (red, green, blue) per vertex, IndexCount 32-bit indices of triangles;
// - point sprites: 2 floats per vertex, 2 16-bit texture coordinates per
//   vertex, 3 colour bytes per vertex, 4 vertices per node (quads);
// - stress points: 6 vertices of 3 floats per point, colour and picking
//   arrays of 54 bytes per point (the first 18 x Count hold the colours),
//   8 index rows (one per octahedron face) of 3 x Count indices, and the 8
//   fixed face normals.
// Asking for a pointer into an empty array raises runtime::EIndexOutOfBounds.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "plot/plot_rec_symbols.h"
#include "plot/stable_pool.h"
#include "plot/stable_runs.h"

namespace vrk::plot {

class TPlotRecNodeCollection : public TPlotRec {
 public:
  TPlotRecNodeCollection() = default;

  // Appends; the collection owns the symbol from then on. Prepared arrays
  // are not reset.
  void Add(std::unique_ptr<TPlotRecSymbolNode> plotRecSymbolNode);
  // Appends a new symbol kept in the collection's own blocks (no allocation
  // of its own) and returns it.
  TPlotRecSymbolNode& AddNew();
  // Appends "count" new symbols kept side by side, made on all cores:
  // setUp (symbol, i) sets up the i-th of them (from 0) right after it is
  // made, on any thread. When a setUp raises, none of the symbols is kept
  // and the exception reaches the caller.
  void AddNewRun(int count, const std::function<void(TPlotRecSymbolNode&, int)>& setUp);
  int Count() const { return static_cast<int>(FNodeList.size()); }
  TPlotRecSymbolNode& GetSymbolNode(int index) const;
  int NodeCount() const { return FNodeCount; }
  int IndexCount() const { return FIndexCount; }

  // Builds the sphere arrays: per node S (T - 1) + 2 vertices and
  // 6 S (T - 1) indices, radius Size x RelativeSize. Slices and Stacks of
  // at least 2 (the renderers pass at least 6 and 3; fewer raise
  // EPlotError); Size 0 leaves a node's entries zero.
  virtual void Prepare(double size, int slices, int stacks);
  // Empties all arrays but the picking colours; NodeCount = IndexCount = 0.
  virtual void UnPrepare();
  // Colour StartColour + i for every vertex of node i; needs a prepared,
  // non-empty collection.
  virtual void PreparePickingColour(std::int32_t startColour);

  const float* GetVectorPointer() const;
  const float* GetNormalPointer() const;
  const std::uint8_t* GetColourPointer() const;
  const std::uint8_t* GetPickingColourPointer() const;
  const std::int32_t* GetIndexPointer() const;

  void DoExpandBoundingBox(TBox& box) const override;
  int GetNrSubItems() const override { return Count(); }
  TPlotRec* GetSubItem(int index) override { return &GetSymbolNode(index); }

 protected:
  // The symbols in drawing order; each lives in FPool, FRuns or FAdded.
  std::vector<TPlotRecSymbolNode*> FNodeList;
  TStablePool<TPlotRecSymbolNode> FPool;
  TStableRuns<TPlotRecSymbolNode> FRuns;
  std::vector<std::unique_ptr<TPlotRecSymbolNode>> FAdded;
  int FNodeCount = 0;
  int FIndexCount = 0;
  std::vector<std::int32_t> FIndexArray;
  std::vector<float> FVertexArray;
  std::vector<float> FNormalArray;
  std::vector<std::uint8_t> FColorArray;
  std::vector<std::uint8_t> FPickingColorArray;
};

// Nodes as blended textured squares in the XY plane (2D views).
class TPlotRecNodeCollectionPointSprite : public TPlotRecNodeCollection {
 public:
  TPlotRecNodeCollectionPointSprite() { FIsTransparent = true; }
  void Prepare(double size, int slices, int stacks) override;
  void UnPrepare() override;
  void PreparePickingColour(std::int32_t startColour) override;
  const std::int16_t* GetTexCoordPointer() const;

 private:
  std::vector<std::int16_t> FTexCoordArray;
};

class TPlotRecStressPointCollection : public TPlotRec {
 public:
  TPlotRecStressPointCollection();

  void Add(std::unique_ptr<TPlotRecSymbolStressPoint> plotRecSymbolStressPoint);
  // Appends a new symbol kept in the collection's own blocks and returns it.
  TPlotRecSymbolStressPoint& AddNew();
  // Appends "count" new symbols kept side by side, made on all cores:
  // setUp (symbol, i) sets up the i-th of them (from 0) right after it is
  // made, on any thread. When a setUp raises, none of the symbols is kept
  // and the exception reaches the caller.
  void AddNewRun(int count, const std::function<void(TPlotRecSymbolStressPoint&, int)>& setUp);
  int Count() const { return static_cast<int>(FSPList.size()); }
  TPlotRecSymbolStressPoint& GetStressPoint(int index) const;

  // Octahedra of half-diagonal Size (the relative size is not used).
  void Prepare(double size);
  void PreparePickingColour(std::int32_t startColour);

  const float* GetVectorPointer() const;
  const std::uint8_t* GetColourPointer() const;
  const std::uint8_t* GetPickingColourPointer() const;
  // Face row 0 .. 7.
  const std::int32_t* GetIndexPointer(int index) const;
  TVrkPointRec GetNormal(int index) const;

  void DoExpandBoundingBox(TBox& box) const override;
  int GetNrSubItems() const override { return Count(); }
  TPlotRec* GetSubItem(int index) override { return &GetStressPoint(index); }

 private:
  // The symbols in drawing order; each lives in FPool, FRuns or FAdded.
  std::vector<TPlotRecSymbolStressPoint*> FSPList;
  TStablePool<TPlotRecSymbolStressPoint> FPool;
  TStableRuns<TPlotRecSymbolStressPoint> FRuns;
  std::vector<std::unique_ptr<TPlotRecSymbolStressPoint>> FAdded;
  std::array<std::vector<std::int32_t>, 8> FIndexArray;
  std::vector<float> FVertexArray;
  std::array<float, 24> FNormalArray{};
  std::vector<std::uint8_t> FColorArray;
  std::vector<std::uint8_t> FPickingColorArray;
};

}  // namespace vrk::plot
