/*
 * Computes centre lines of a triangle mesh in 2D or a tetrahedral mesh in 3D and hands them out
 * through a small result interface. The entry point checks the arguments, converts the arrays and
 * picks one of two routes: the medial axis of the sampled outline, or the centroids of plane cuts
 * across each elongated region. Both routes fill the same kind of graph, whose nodes carry a
 * position and a half width. The graph is then split into chains between junctions and free ends,
 * and the chains become lines with optional branches. Connectivity has to be complete before
 * chains are taken, because the number of neighbours alone decides what counts as an end, a
 * junction or an inner point.
 */
#include "geometry/center_line_detection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vrk::geometry {

namespace {

constexpr double kClPi = 3.14159265358979323846;

struct TClPoint2 {
  double X = 0;
  double Y = 0;
};

struct TClPoint3 {
  double X = 0;
  double Y = 0;
  double Z = 0;
};

TClPoint3 ClAdd(const TClPoint3& a, const TClPoint3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
TClPoint3 ClSub(const TClPoint3& a, const TClPoint3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
TClPoint3 ClScale(const TClPoint3& a, double f) { return {a.X * f, a.Y * f, a.Z * f}; }
double ClDot(const TClPoint3& a, const TClPoint3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
TClPoint3 ClCross(const TClPoint3& a, const TClPoint3& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double ClLength(const TClPoint3& a) { return std::sqrt(ClDot(a, a)); }
double ClDistance(const TClPoint3& a, const TClPoint3& b) { return ClLength(ClSub(a, b)); }

// ---- the result objects ----

class TClLine final : public ICenterLine {
 public:
  // For a part with several chains this is a copy of the longest one, which also appears among the
  // branches.
  std::vector<TClPoint3> Points;
  // Owned here, so a pointer obtained from GetBranch is valid only as long as this line exists.
  std::vector<std::unique_ptr<TClLine>> Branches;

  // The outputs are written only when the index is valid; the unnamed last argument has no effect.
  std::int32_t GetPoint(std::uint64_t index, double& x, double& y, double& z, std::int32_t) const override {
    if (index >= Points.size()) return kCenterLineIndexOutOfRange;
    x = Points[index].X;
    y = Points[index].Y;
    z = Points[index].Z;
    return kCenterLineOk;
  }
  std::int32_t GetPointCount(std::uint64_t& count) const override {
    count = Points.size();
    return kCenterLineOk;
  }
  std::int32_t GetBranchCount(std::uint64_t& count) const override {
    count = Branches.size();
    return kCenterLineOk;
  }
  std::int32_t GetBranch(std::uint64_t index, const ICenterLine*& branch) const override {
    if (index >= Branches.size()) return kCenterLineIndexOutOfRange;
    branch = Branches[index].get();
    return kCenterLineOk;
  }
};

// Owns the whole result tree. GetCenterLine lends out plain pointers, which die with this object.
class TClLines final : public CenterLinesVector {
 public:
  std::vector<std::unique_ptr<TClLine>> Lines;

  std::int32_t GetCenterLine(std::uint64_t index, const ICenterLine*& line) const override {
    if (index >= Lines.size()) return kCenterLineIndexOutOfRange;
    line = Lines[index].get();
    return kCenterLineOk;
  }
  std::int32_t GetCount(std::uint64_t& count) const override {
    count = Lines.size();
    return kCenterLineOk;
  }
};

// ---- union-find ----

class TClUnionFind {
 public:
  // Every element begins as its own root, meaning its parent is itself.
  explicit TClUnionFind(std::size_t count) : FParent(count) { std::iota(FParent.begin(), FParent.end(), 0); }
  // Shortens the path while climbing by pointing each visited element at its grandparent. With
  // parents 3 to 2 to 1 to 0, Find(3) sets the parent of 3 to 1, moves to 1 and returns 0.
  int Find(int a) {
    while (FParent[a] != a) {
      FParent[a] = FParent[FParent[a]];
      a = FParent[a];
    }
    return a;
  }
  // The smaller root wins, so the root of a set is its smallest member whatever the order of the
  // joins. ClCenterLines3D gets a repeatable order of regions from this.
  void Join(int a, int b) {
    a = Find(a);
    b = Find(b);
    if (a != b) FParent[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<int> FParent;
};

// ---- the skeleton graph and its poly-lines ----

// Nodes with a position and the local half width of the region there;
// edges join neighbouring nodes.
class TClGraph {
 public:
  // The returned index stays valid for the life of the graph, since nodes are detached but not
  // erased.
  int AddNode(const TClPoint3& position, double radius) {
    FNodes.push_back(position);
    FRadius.push_back(radius);
    FAdjacent.emplace_back();
    return static_cast<int>(FNodes.size()) - 1;
  }
  // Edges are stored in both directions, and self-edges and repeats are dropped. The size of a
  // neighbour list therefore counts distinct neighbours, which pruning and chain building rely on.
  void AddEdge(int a, int b) {
    if (a == b) return;
    if (std::find(FAdjacent[a].begin(), FAdjacent[a].end(), b) != FAdjacent[a].end()) return;
    FAdjacent[a].push_back(b);
    FAdjacent[b].push_back(a);
  }

  // Removes, again and again, the arms that run from a junction to a free
  // end shorter than the junction's half width plus "slack": the medial
  // axis of a sampled boundary grows such arms towards the samples.
  void PruneShortArms(double slack) {
    // Removing one arm can turn a three-way junction into a plain inner node and so merge two
    // other arms into a longer one, which is why the passes repeat. Each removal detaches at least
    // one node, so the loop ends.
    bool changed = true;
    while (changed) {
      changed = false;
      for (int start = 0; start < static_cast<int>(FNodes.size()); ++start) {
        // Exactly one neighbour marks a free end, the place where an arm can start.
        if (FAdjacent[start].size() != 1) continue;
        std::vector<int> chain{start};
        int previous = start;
        int current = FAdjacent[start][0];
        double length = Distance(start, current);
        // Follows inner nodes, which have two neighbours, by leaving through the one it did not
        // come from. The walk began at a free end, so it cannot run in a circle and stops at a
        // junction or at another free end.
        while (FAdjacent[current].size() == 2) {
          chain.push_back(current);
          const int next = FAdjacent[current][0] == previous ? FAdjacent[current][1] : FAdjacent[current][0];
          length += Distance(current, next);
          previous = current;
          current = next;
        }
        if (FAdjacent[current].size() < 3) continue;  // a free line, not an arm
        // With a half width of 2 and a slack of 0.5, an arm of length 2.4 goes and one of 2.5
        // stays.
        if (length >= FRadius[current] + slack) continue;
        // The junction is not in the chain, so it stays and merely loses one neighbour.
        for (int node : chain) Detach(node);
        changed = true;
      }
    }
  }

  // The poly-lines of every connected part: one chain per stretch between
  // junctions and free ends, a closed loop (first point repeated) for a
  // part without either.
  std::vector<std::vector<std::vector<TClPoint3>>> Chains() const {
    // Works in two stages: a flood fill groups the connected nodes into parts, then each part is
    // walked edge by edge.
    std::vector<std::vector<std::vector<TClPoint3>>> parts;
    std::vector<int> part(FNodes.size(), -1);
    std::vector<std::vector<int>> members;
    for (int seed = 0; seed < static_cast<int>(FNodes.size()); ++seed) {
      // Nodes without neighbours, including the pruned ones, form no part and yield no chain.
      if (part[seed] >= 0 || FAdjacent[seed].empty()) continue;
      const int index = static_cast<int>(members.size());
      members.emplace_back();
      std::vector<int> stack{seed};
      part[seed] = index;
      while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        members[index].push_back(node);
        for (int next : FAdjacent[node])
          if (part[next] < 0) {
            part[next] = index;
            stack.push_back(next);
          }
      }
    }
    // Marks edges as used in both directions, so a chain found from one end is not reported again
    // from the other.
    std::vector<std::unordered_map<int, bool>> walked(FNodes.size());
    const auto walk = [&](int from, int first) {
      std::vector<TClPoint3> chain{FNodes[from]};
      int previous = from;
      int current = first;
      walked[from][first] = walked[first][from] = true;
      chain.push_back(FNodes[current]);
      // Stops at a junction or free end, and also on return to the starting node, without which a
      // pure ring would be walked for ever.
      while (FAdjacent[current].size() == 2 && current != from) {
        const int next = FAdjacent[current][0] == previous ? FAdjacent[current][1] : FAdjacent[current][0];
        walked[current][next] = walked[next][current] = true;
        previous = current;
        current = next;
        chain.push_back(FNodes[current]);
      }
      return chain;
    };
    for (const std::vector<int>& nodes : members) {
      std::vector<std::vector<TClPoint3>> chains;
      bool hasBreak = false;
      for (int node : nodes) {
        // A node with two neighbours lies inside a chain and cannot begin one. From any other
        // node, one walk is started for each edge not yet used.
        if (FAdjacent[node].size() == 2) continue;
        hasBreak = true;
        for (int next : FAdjacent[node])
          if (!walked[node].contains(next)) chains.push_back(walk(node, next));
      }
      // No junction or free end means the part is a ring, so any node may serve as the start.
      if (!hasBreak) chains.push_back(walk(nodes.front(), FAdjacent[nodes.front()][0]));
      parts.push_back(std::move(chains));
    }
    return parts;
  }

 private:
  double Distance(int a, int b) const { return ClDistance(FNodes[a], FNodes[b]); }
  // Erasing from the neighbours' lists while looping over this node's list is allowed because
  // AddEdge refuses self-edges, so the two lists are never the same one.
  void Detach(int node) {
    for (int next : FAdjacent[node]) std::erase(FAdjacent[next], node);
    FAdjacent[node].clear();
  }

  std::vector<TClPoint3> FNodes;
  // In 2D the radius of the circle around the node, in 3D the radius of a disc with the same area
  // as the cut. PruneShortArms measures arms against it.
  std::vector<double> FRadius;
  std::vector<std::vector<int>> FAdjacent;
};

double ClChainLength(const std::vector<TClPoint3>& chain) {
  double length = 0;
  for (std::size_t i = 1; i < chain.size(); ++i) length += ClDistance(chain[i - 1], chain[i]);
  return length;
}

// Comparing with exactly zero is enough, because Chains copies the same node position to both ends
// of a loop.
bool ClIsClosed(const std::vector<TClPoint3>& chain) {
  return chain.size() > 2 && ClDistance(chain.front(), chain.back()) == 0;
}

// Averages each inner point with its neighbours (a closed chain: every
// point); the ends stay where they are.
void ClSmooth(std::vector<TClPoint3>& chain, int passes) {
  const bool closed = ClIsClosed(chain);
  // In a closed chain the last point repeats the first, so it is left out of the count and the
  // index can wrap round with the remainder.
  const std::size_t n = closed ? chain.size() - 1 : chain.size();
  if (n < 3) return;
  for (int pass = 0; pass < passes; ++pass) {
    // Results go into a copy, so each pass reads only the positions of the pass before and does
    // not depend on the direction of travel.
    std::vector<TClPoint3> next = chain;
    for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
      const TClPoint3& before = chain[(i + n - 1) % n];
      const TClPoint3& after = chain[(i + 1) % n];
      // The weights are a quarter, a half and a quarter: heights 0, 4, 0 turn the middle one into
      // 2.
      next[i] = ClAdd(ClScale(chain[i], 0.5), ClScale(ClAdd(before, after), 0.25));
    }
    // The repeated point must follow the first, otherwise the loop would open by the distance the
    // first one moved.
    if (closed) next[n] = next[0];
    chain = std::move(next);
  }
}

// At most kMaxCenterLinePoints points, evenly spaced along the chain and
// on it; the ends are kept.
void ClLimitPoints(std::vector<TClPoint3>& chain) {
  if (static_cast<int>(chain.size()) <= kMaxCenterLinePoints) return;
  const double length = ClChainLength(chain);
  // All the points coincide, so two of them describe the chain and the division by the length is
  // avoided.
  if (length <= 0) {
    chain.resize(2);
    return;
  }
  std::vector<TClPoint3> result{chain.front()};
  const int count = kMaxCenterLinePoints;
  std::size_t segment = 1;
  double walked = 0;
  for (int k = 1; k < count - 1; ++k) {
    // Targets are distances from the start of the chain. For a length of 10 and five points, the
    // inner ones lie at 2.5, 5 and 7.5.
    const double target = length * k / (count - 1);
    // The targets rise with k, so the segment and the distance walked carry over from one target
    // to the next and the chain is traversed once.
    while (segment < chain.size() - 1 && walked + ClDistance(chain[segment - 1], chain[segment]) < target) {
      walked += ClDistance(chain[segment - 1], chain[segment]);
      ++segment;
    }
    const double piece = ClDistance(chain[segment - 1], chain[segment]);
    // The clamp keeps rounding from placing a point beyond its segment, and a segment of no length
    // uses its start.
    const double f = piece > 0 ? std::clamp((target - walked) / piece, 0.0, 1.0) : 0.0;
    result.push_back(ClAdd(chain[segment - 1], ClScale(ClSub(chain[segment], chain[segment - 1]), f)));
  }
  result.push_back(chain.back());
  chain = std::move(result);
}

// The lines of the graph's parts: a part of one chain is a line of its
// own, a part of several chains a line whose branches are the chains (its
// own points those of its longest chain). Parts shorter than "minLength"
// are left out.
void ClAppendLines(const TClGraph& graph, double minLength, int smoothingPasses, TClLines& lines) {
  // The parts are a temporary that lives as long as the loop, so the chains can be edited and
  // moved out in place.
  for (std::vector<std::vector<TClPoint3>>& chains : graph.Chains()) {
    double total = 0;
    for (std::vector<TClPoint3>& chain : chains) {
      ClSmooth(chain, smoothingPasses);
      ClLimitPoints(chain);
      total += ClChainLength(chain);
    }
    std::erase_if(chains, [](const std::vector<TClPoint3>& chain) { return chain.size() < 2; });
    // The minimum applies to the summed length of the whole part, so a short chain stays when its
    // part is long enough.
    if (chains.empty() || total < minLength) continue;
    auto line = std::make_unique<TClLine>();
    if (chains.size() == 1) {
      line->Points = std::move(chains.front());
    } else {
      std::size_t longest = 0;
      // The strict comparison lets the first of several equally long chains win.
      for (std::size_t i = 1; i < chains.size(); ++i)
        if (ClChainLength(chains[i]) > ClChainLength(chains[longest])) longest = i;
      // This has to be a copy, since the loop below moves every chain, the longest included, into
      // a branch.
      line->Points = chains[longest];
      for (std::vector<TClPoint3>& chain : chains) {
        auto branch = std::make_unique<TClLine>();
        branch->Points = std::move(chain);
        line->Branches.push_back(std::move(branch));
      }
    }
    lines.Lines.push_back(std::move(line));
  }
}

// ---- 2D: Delaunay triangulation of boundary samples ----

double ClOrient(const TClPoint2& a, const TClPoint2& b, const TClPoint2& c) {
  // Twice the signed area of the triangle, positive when a, b, c turn counter-clockwise. For (0,
  // 0), (1, 0), (0, 1) the value is 1, and swapping two corners gives -1.
  return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

// Positive when d lies inside the circle through the counter-clockwise
// triangle a, b, c.
double ClInCircle(const TClPoint2& a, const TClPoint2& b, const TClPoint2& c, const TClPoint2& d) {
  // Coordinates are taken relative to d, which keeps the squares small when the whole figure lies
  // far from the origin.
  const double adx = a.X - d.X, ady = a.Y - d.Y;
  const double bdx = b.X - d.X, bdy = b.Y - d.Y;
  const double cdx = c.X - d.X, cdy = c.Y - d.Y;
  const double ad = adx * adx + ady * ady;
  const double bd = bdx * bdx + bdy * bdy;
  const double cd = cdx * cdx + cdy * cdy;
  // With a (1, 0), b (0, 1), c (-1, 0) and d at the origin the result is 2, so d is inside.
  // Clockwise corners would flip the sign, hence the need for counter-clockwise triangles.
  return adx * (bdy * cd - bd * cdy) - ady * (bdx * cd - bd * cdx) + ad * (bdx * cdy - bdy * cdx);
}

// Incremental (Bowyer-Watson) triangulation. Triangles are counter-
// clockwise; neighbour j lies across the edge opposite corner j (-1: none).
// The last three points are the corners of an enclosing triangle.
class TClDelaunay {
 public:
  struct TTriangle {
    std::array<int, 3> V{};
    std::array<int, 3> N{-1, -1, -1};
    // Replaced triangles are only marked dead and keep their slot, so stored neighbour indices do
    // not shift. Users of the list must skip the dead ones.
    bool Alive = true;
  };

  explicit TClDelaunay(std::vector<TClPoint2> points) : FPoints(std::move(points)) {
    // Taken before the enclosing corners are appended, so that IsSample can tell samples from
    // those corners by index alone.
    FSampleCount = static_cast<int>(FPoints.size());
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const TClPoint2& p : FPoints) {
      minX = std::min(minX, p.X);
      minY = std::min(minY, p.Y);
      maxX = std::max(maxX, p.X);
      maxY = std::max(maxY, p.Y);
    }
    // The tiny lower limit gives the enclosing triangle a size even when all the samples coincide.
    const double size = std::max({maxX - minX, maxY - minY, 1e-300});
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    // The three corners are added in counter-clockwise order and far outside the samples, so that
    // each insertion finds a triangle around its point.
    FPoints.push_back({cx - 100 * size, cy - 100 * size});
    FPoints.push_back({cx + 100 * size, cy - 100 * size});
    FPoints.push_back({cx, cy + 100 * size});
    FTriangles.push_back({{FSampleCount, FSampleCount + 1, FSampleCount + 2}, {-1, -1, -1}, true});
    // Insertion in rows of alternating direction keeps the walks short.
    const int rows = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(FSampleCount)) / 2));
    std::vector<int> order(FSampleCount);
    std::iota(order.begin(), order.end(), 0);
    // Sorts a sample into a horizontal band, with the topmost point held in the last band. 10000
    // samples give 50 bands.
    const auto row = [&](int i) {
      return std::min(rows - 1, static_cast<int>((FPoints[i].Y - minY) / (maxY - minY + 1e-300) * rows));
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      const int ra = row(a), rb = row(b);
      if (ra != rb) return ra < rb;
      // Even rows run left to right and odd rows right to left, so a row begins near where the
      // previous one ended, close to the triangle from which Locate starts.
      return ra % 2 == 0 ? FPoints[a].X < FPoints[b].X : FPoints[a].X > FPoints[b].X;
    });
    for (int i : order) Insert(i);
  }

  const std::vector<TClPoint2>& Points() const { return FPoints; }
  const std::vector<TTriangle>& Triangles() const { return FTriangles; }
  bool IsSample(int vertex) const { return vertex < FSampleCount; }

 private:
  // Walks from the most recently made triangle towards the point. A negative orientation means the
  // point lies beyond that edge, so the walk crosses to the neighbour there; when no such edge has
  // a neighbour, the current triangle is the answer.
  int Locate(int point) const {
    const TClPoint2& p = FPoints[point];
    int current = FLast;
    // The step limit ends a walk that would otherwise go round in circles, after which the list is
    // searched directly.
    for (std::size_t step = 0; step < FTriangles.size() + 8; ++step) {
      const TTriangle& t = FTriangles[current];
      int next = -1;
      for (int j = 0; j < 3 && next < 0; ++j)
        if (ClOrient(FPoints[t.V[(j + 1) % 3]], FPoints[t.V[(j + 2) % 3]], p) < 0 && t.N[j] >= 0) next = t.N[j];
      if (next < 0) return current;
      current = next;
    }
    // A walk that circles (rounding): any triangle that holds the point.
    for (int i = 0; i < static_cast<int>(FTriangles.size()); ++i) {
      const TTriangle& t = FTriangles[i];
      if (t.Alive && ClOrient(FPoints[t.V[0]], FPoints[t.V[1]], p) >= 0 &&
          ClOrient(FPoints[t.V[1]], FPoints[t.V[2]], p) >= 0 && ClOrient(FPoints[t.V[2]], FPoints[t.V[0]], p) >= 0)
        return i;
    }
    return FLast;
  }

  void Insert(int point) {
    const TClPoint2& p = FPoints[point];
    const int start = Locate(point);
    // The cavity: the triangles whose circle holds the point, grown from
    // the one that holds it.
    std::vector<int> cavity{start};
    // All flags are false at this point, so only new entries are needed and only the cavity's own
    // flags have to be reset afterwards.
    FInCavity.resize(FTriangles.size(), false);
    FInCavity[start] = true;
    // Indexes instead of iterating because the list grows inside the loop. It serves as the queue
    // of a flood fill, with FInCavity as the visited mark.
    for (std::size_t i = 0; i < cavity.size(); ++i) {
      const TTriangle& t = FTriangles[cavity[i]];
      for (int j = 0; j < 3; ++j) {
        const int n = t.N[j];
        if (n < 0 || FInCavity[n]) continue;
        const TTriangle& u = FTriangles[n];
        if (ClInCircle(FPoints[u.V[0]], FPoints[u.V[1]], FPoints[u.V[2]], p) > 0) {
          FInCavity[n] = true;
          cavity.push_back(n);
        }
      }
    }
    // Its rim, each edge joined to the new point.
    struct TRim {
      int A, B, Outside;
    };
    // Collects the edges whose other side is not in the cavity. Each keeps the direction it had in
    // its triangle, so the cavity and the new point lie to its left and the new triangles come out
    // counter-clockwise.
    std::vector<TRim> rim;
    for (int c : cavity) {
      const TTriangle& t = FTriangles[c];
      for (int j = 0; j < 3; ++j)
        if (t.N[j] < 0 || !FInCavity[t.N[j]]) rim.push_back({t.V[(j + 1) % 3], t.V[(j + 2) % 3], t.N[j]});
    }
    // The flags may be cleared only now, because finding the rim depends on them.
    for (int c : cavity) {
      FTriangles[c].Alive = false;
      FInCavity[c] = false;
    }
    // The rim is a closed loop in which a vertex starts one edge and ends another, so these maps
    // find the two new triangles that meet at it.
    std::unordered_map<int, int> startingAt;
    std::unordered_map<int, int> endingAt;
    std::vector<int> made;
    for (const TRim& edge : rim) {
      const int index = static_cast<int>(FTriangles.size());
      // The new point is corner 2, so the triangle outside the rim edge becomes neighbour 2.
      FTriangles.push_back({{edge.A, edge.B, point}, {-1, -1, edge.Outside}, true});
      if (edge.Outside >= 0) {
        // The reference is taken after the append, which may move the whole list.
        TTriangle& outside = FTriangles[edge.Outside];
        // The corner of the outside triangle that is not on the shared edge sits opposite it, so
        // that neighbour slot is turned from the dead triangle to the new one.
        for (int j = 0; j < 3; ++j)
          if (outside.V[j] != edge.A && outside.V[j] != edge.B) outside.N[j] = index;
      }
      startingAt[edge.A] = index;
      endingAt[edge.B] = index;
      made.push_back(index);
    }
    // Needs a pass of its own, because a neighbour may be made later than the triangle that refers
    // to it. For a rim A to B, B to C, C to A, the triangle (A, B, p) is linked to the ones made
    // from B to C and from C to A.
    for (int index : made) {
      TTriangle& t = FTriangles[index];
      // Across (B, p): the new triangle starting at B; across (p, A): the
      // one ending at A.
      if (const auto it = startingAt.find(t.V[1]); it != startingAt.end()) t.N[0] = it->second;
      if (const auto it = endingAt.find(t.V[0]); it != endingAt.end()) t.N[1] = it->second;
    }
    FInCavity.resize(FTriangles.size(), false);
    // The old starting triangle may just have died, and Locate has to begin at a live one.
    if (!made.empty()) FLast = made.front();
  }

  std::vector<TClPoint2> FPoints;
  std::vector<TTriangle> FTriangles;
  // Scratch marks, one for each triangle, that are all false between insertions.
  std::vector<bool> FInCavity;
  int FSampleCount = 0;
  int FLast = 0;
};

// Which points lie in the region's triangles: a grid of buckets over the
// triangles' boxes.
class TClRegion2D {
 public:
  // Files each triangle under every grid cell its bounding box overlaps, so that a query has to
  // look at a single cell.
  TClRegion2D(const std::vector<TClPoint2>& points, const std::vector<std::array<int, 3>>& triangles)
      : FPoints(points), FTriangles(triangles) {
    FMinX = FMinY = std::numeric_limits<double>::max();
    double maxX = -FMinX, maxY = -FMinY;
    for (const auto& t : triangles)
      for (int v : t) {
        FMinX = std::min(FMinX, points[v].X);
        FMinY = std::min(FMinY, points[v].Y);
        maxX = std::max(maxX, points[v].X);
        maxY = std::max(maxY, points[v].Y);
      }
    // The side of the grid is the square root of the triangle count, giving about as many cells as
    // triangles: 10000 triangles make a 100 by 100 grid. The upper limit bounds the memory.
    FCells = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(triangles.size()))), 1, 1024);
    // The lower limit prevents a division by zero in Cell when the region has no width.
    FCellX = std::max((maxX - FMinX) / FCells, 1e-300);
    FCellY = std::max((maxY - FMinY) / FCells, 1e-300);
    FBuckets.resize(static_cast<std::size_t>(FCells) * FCells);
    for (int i = 0; i < static_cast<int>(triangles.size()); ++i) {
      double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
      for (int v : triangles[i]) {
        x0 = std::min(x0, points[v].X);
        y0 = std::min(y0, points[v].Y);
        x1 = std::max(x1, points[v].X);
        y1 = std::max(y1, points[v].Y);
      }
      for (int cy = Cell(y0, FMinY, FCellY); cy <= Cell(y1, FMinY, FCellY); ++cy)
        for (int cx = Cell(x0, FMinX, FCellX); cx <= Cell(x1, FMinX, FCellX); ++cx)
          FBuckets[static_cast<std::size_t>(cy) * FCells + cx].push_back(i);
    }
  }

  bool Contains(const TClPoint2& p) const {
    const int cx = Cell(p.X, FMinX, FCellX), cy = Cell(p.Y, FMinY, FCellY);
    // A point past the right or upper side is clamped into a border cell and turned down by the
    // triangle tests there.
    if (p.X < FMinX - FCellX || p.Y < FMinY - FCellY) return false;
    for (int i : FBuckets[static_cast<std::size_t>(cy) * FCells + cx]) {
      const auto& t = FTriangles[i];
      const TClPoint2 &a = FPoints[t[0]], &b = FPoints[t[1]], &c = FPoints[t[2]];
      const double area = ClOrient(a, b, c);
      // The tolerance scales with the triangle, so a point on an edge shared by two triangles is
      // not lost to rounding in both.
      const double slack = -1e-9 * std::abs(area);
      // The mesh may have triangles of either direction of turn, so the sign brings them all to
      // the same test.
      const double sign = area < 0 ? -1 : 1;
      if (sign * ClOrient(a, b, p) >= slack && sign * ClOrient(b, c, p) >= slack && sign * ClOrient(c, a, p) >= slack)
        return true;
    }
    return false;
  }

 private:
  // The clamp puts a value on the upper border, which would fall one cell too far, into the last
  // cell.
  int Cell(double value, double origin, double size) const {
    return std::clamp(static_cast<int>((value - origin) / size), 0, FCells - 1);
  }

  // Held by reference, as are the triangles, so both must outlive this object.
  const std::vector<TClPoint2>& FPoints;
  const std::vector<std::array<int, 3>>& FTriangles;
  std::vector<std::vector<int>> FBuckets;
  double FMinX, FMinY, FCellX, FCellY;
  int FCells;
};

// The medial axis of the triangles: the boundary edges are sampled densely,
// the samples triangulated; the circle centres of the Delaunay triangles
// that lie inside the region and whose circle touches the boundary on
// opposite sides (two of its sample points seen at 120 degrees or more)
// are the nodes, neighbouring triangles the edges.
void ClCenterLines2D(const std::vector<TClPoint3>& points, const std::vector<std::array<int, 3>>& triangles,
                     std::vector<std::array<int, 2>> boundary, TClLines& lines) {
  std::vector<TClPoint2> flat(points.size());
  // Becomes the mean height of the points the triangles use. All nodes get it, so the lines lie in
  // one horizontal plane.
  double z = 0;
  // Counts a point once however many triangles share it, and leaves unused points out of the mean
  // height.
  std::vector<bool> used(points.size(), false);
  for (const auto& t : triangles)
    for (int v : t) used[v] = true;
  int usedCount = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    flat[i] = {points[i].X, points[i].Y};
    if (used[i]) {
      z += points[i].Z;
      ++usedCount;
    }
  }
  if (usedCount == 0 || boundary.empty()) return;
  z /= usedCount;

  std::vector<double> lengths;
  double perimeter = 0;
  for (const auto& e : boundary) {
    const double length = std::hypot(flat[e[1]].X - flat[e[0]].X, flat[e[1]].Y - flat[e[0]].Y);
    lengths.push_back(length);
    perimeter += length;
  }
  // Finds the median without a full sort but shuffles the list, so the lengths no longer match the
  // boundary edges and are computed again when sampling.
  std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
  // A median edge length of 2 gives a sample every 0.5. The median keeps a few very long or very
  // short edges from setting the density.
  double spacing = lengths[lengths.size() / 2] / 4;
  constexpr double kMaxSamples = 40000;
  // A perimeter of 100000 with a spacing of 1 is widened to a spacing of 2.5. A zero median with a
  // positive perimeter also ends up here, because the quotient is infinite.
  if (perimeter / spacing > kMaxSamples) spacing = perimeter / kMaxSamples;
  // Written as a negation so that NaN is turned away along with zero.
  if (!(spacing > 0)) return;

  // Samples: each boundary vertex once, then the inner points of the edges.
  // A tiny fixed jitter keeps four samples off one circle.
  std::vector<TClPoint2> samples;
  // Boundary edges share their end vertices, and sampling one twice would put two nearly identical
  // points into the triangulation.
  std::unordered_map<int, bool> vertexTaken;
  // The fixed start value makes equal input give equal samples, and so equal lines.
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  const auto jitter = [&seed, spacing] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The upper 53 bits become a fraction from 0 up to 1, which is shifted to be centred on zero.
    // A sample thus moves by at most half a millionth of the spacing on each axis.
    return (static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5) * 1e-6 * spacing;
  };
  for (const auto& e : boundary) {
    for (int v : e)
      if (!vertexTaken[v]) {
        vertexTaken[v] = true;
        samples.push_back({flat[v].X + jitter(), flat[v].Y + jitter()});
      }
    const TClPoint2 &a = flat[e[0]], &b = flat[e[1]];
    // Rounded up so that no piece is longer than the spacing: a length of 1 at a spacing of 0.3
    // makes four pieces with inner samples at a quarter, a half and three quarters.
    const int pieces = static_cast<int>(std::ceil(std::hypot(b.X - a.X, b.Y - a.Y) / spacing));
    for (int k = 1; k < pieces; ++k) {
      const double f = static_cast<double>(k) / pieces;
      samples.push_back({a.X + (b.X - a.X) * f + jitter(), a.Y + (b.Y - a.Y) * f + jitter()});
    }
  }
  if (samples.size() < 3) return;

  const TClDelaunay delaunay(std::move(samples));
  const TClRegion2D region(flat, triangles);
  const std::vector<TClPoint2>& at = delaunay.Points();
  const auto& cells = delaunay.Triangles();
  // The cosine of 120 degrees, which is -0.5.
  const double minAngleCos = std::cos(kClPi * 2 / 3);
  TClGraph graph;
  // Maps a triangle to its graph node, with -1 for triangles that were left out, so that the
  // second loop can link neighbours.
  std::vector<int> node(cells.size(), -1);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto& t = cells[i];
    // Skips replaced triangles and those hanging on the enclosing corners, whose circles say
    // nothing about the boundary.
    if (!t.Alive || !delaunay.IsSample(t.V[0]) || !delaunay.IsSample(t.V[1]) || !delaunay.IsSample(t.V[2])) continue;
    const TClPoint2 &a = at[t.V[0]], &b = at[t.V[1]], &c = at[t.V[2]];
    const double d = 2 * ClOrient(a, b, c);
    // Three samples on a line, as along a straight edge, have no circle through them.
    if (std::abs(d) < 1e-300) continue;
    // Relative to a for accuracy.
    const double bx = b.X - a.X, by = b.Y - a.Y, cx = c.X - a.X, cy = c.Y - a.Y;
    const double bb = bx * bx + by * by, cc = cx * cx + cy * cy;
    // The point at equal distance from all three corners. For (0, 0), (2, 0), (0, 2), d is 8 and
    // both coordinates come to 8 / 8, giving (1, 1).
    const TClPoint2 centre{a.X + (cy * bb - by * cc) / d, a.Y + (bx * cc - cx * bb) / d};
    // Circles also form outside the outline and within holes; their centres are sorted out here.
    if (!region.Contains(centre)) continue;
    const double radius = std::hypot(a.X - centre.X, a.Y - centre.Y);
    std::array<TClPoint2, 3> toSample;
    for (int j = 0; j < 3; ++j) toSample[j] = {at[t.V[j]].X - centre.X, at[t.V[j]].Y - centre.Y};
    double smallestCos = 1;
    for (int j = 0; j < 3; ++j) {
      const TClPoint2 &u = toSample[j], &v = toSample[(j + 1) % 3];
      const double norms = std::hypot(u.X, u.Y) * std::hypot(v.X, v.Y);
      if (norms > 0) smallestCos = std::min(smallestCos, (u.X * v.X + u.Y * v.Y) / norms);
    }
    // The cosine falls as the angle grows, so the smallest one belongs to the widest view. A
    // centre inside its triangle sees angles adding up to 360 degrees, one of them 120 or more.
    // Only a very obtuse triangle fails: a corner of 140 degrees leaves a widest view of 80, whose
    // cosine of about 0.17 is above the limit.
    if (smallestCos > minAngleCos) continue;
    node[i] = graph.AddNode({centre.X, centre.Y, z}, radius);
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (node[i] < 0) continue;
    // Each pair is met from both sides, and AddEdge ignores the second meeting.
    for (int n : cells[i].N)
      if (n >= 0 && node[n] >= 0) graph.AddEdge(node[i], node[n]);
  }
  // Has to come before the lines are built, since each spurious arm would otherwise split a chain
  // and appear as a branch.
  graph.PruneShortArms(2 * spacing);
  ClAppendLines(graph, 4 * spacing, 2, lines);
}

// ---- 3D: cuts across the main direction of elongated regions ----

struct TClFaceKey {
  // Must be sorted, so that two tetrahedra listing the same face in different orders get equal
  // keys.
  std::array<int, 3> V;
  bool operator==(const TClFaceKey&) const = default;
};

// The mixing depends on the order of the corners, which is one more reason for sorted keys.
struct TClFaceHash {
  std::size_t operator()(const TClFaceKey& key) const {
    std::size_t h = 1469598103934665603ull;
    for (int v : key.V) h = (h ^ static_cast<std::size_t>(v)) * 1099511628211ull;
    return h;
  }
};

// The main direction of a cloud of weighted points: the eigenvector of the
// largest eigenvalue of their covariance (Jacobi rotations).
TClPoint3 ClMainDirection(const std::vector<TClPoint3>& points, const std::vector<double>& weights) {
  double total = 0;
  TClPoint3 mean;
  for (std::size_t i = 0; i < points.size(); ++i) {
    mean = ClAdd(mean, ClScale(points[i], weights[i]));
    total += weights[i];
  }
  // Needs a positive total weight; ClCenterLines3D provides it by passing on only tetrahedra with
  // volume.
  mean = ClScale(mean, 1 / total);
  // The sums are not divided by the total weight, because scaling the matrix leaves its
  // eigenvectors unchanged.
  std::array<std::array<double, 3>, 3> a{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TClPoint3 d = ClSub(points[i], mean);
    const std::array<double, 3> v{d.X, d.Y, d.Z};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) a[r][c] += weights[i] * v[r] * v[c];
  }
  // Starts as the identity and collects the rotations, so that at the end column i belongs to the
  // eigenvalue a[i][i].
  std::array<std::array<double, 3>, 3> vectors{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  for (int sweep = 0; sweep < 50; ++sweep) {
    const double off = std::abs(a[0][1]) + std::abs(a[0][2]) + std::abs(a[1][2]);
    // Stops once the off-diagonal part is negligible beside the diagonal, whatever the units of
    // the model; the sweep count limits the loop in any case.
    if (off < 1e-30 * (std::abs(a[0][0]) + std::abs(a[1][1]) + std::abs(a[2][2]) + 1e-300)) break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        if (a[p][q] == 0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        // The tangent of the rotation that brings a[p][q] to zero, taken as the smaller root so
        // that the turn is at most 45 degrees. With 2 on both diagonal entries and 1 beside them,
        // theta is 0, t is 1, and the diagonal becomes 1 and 3.
        const double t = (theta >= 0 ? 1 : -1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        // Rotates the columns, and the next loop the rows. Both are needed for the matrix to stay
        // symmetric and keep its eigenvalues.
        for (int k = 0; k < 3; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
          const double vkp = vectors[k][p], vkq = vectors[k][q];
          vectors[k][p] = c * vkp - s * vkq;
          vectors[k][q] = s * vkp + c * vkq;
        }
      }
  }
  int largest = 0;
  for (int i = 1; i < 3; ++i)
    if (a[i][i] > a[largest][largest]) largest = i;
  // An eigenvector has no preferred sign, so the direction in which a line runs along the axis
  // carries no meaning.
  TClPoint3 direction{vectors[0][largest], vectors[1][largest], vectors[2][largest]};
  const double length = ClLength(direction);
  return length > 0 ? ClScale(direction, 1 / length) : TClPoint3{0, 0, 1};
}

// The piece of a tetrahedron a plane cuts (corners' heights "h" over the
// plane): area and centroid of the cut polygon (a triangle or a
// quadrilateral).
bool ClCutTetrahedron(const std::array<TClPoint3, 4>& corners, const std::array<double, 4>& h, const TClPoint3& normal,
                      double& area, TClPoint3& centroid) {
  static constexpr int kEdges[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  std::vector<TClPoint3> cut;
  for (const auto& e : kEdges) {
    const double ha = h[e[0]], hb = h[e[1]];
    // A height of exactly zero counts as above, so each corner is clearly on one side and an edge
    // lying in the plane is not cut.
    if ((ha < 0) == (hb < 0)) continue;
    // The heights vary linearly along the edge: -1 and 3 give f = 0.25, a quarter of the way from
    // the first corner.
    const double f = ha / (ha - hb);
    cut.push_back(ClAdd(corners[e[0]], ClScale(ClSub(corners[e[1]], corners[e[0]]), f)));
  }
  // One corner against three cuts three edges, two against two cuts four. With all the corners on
  // one side nothing is cut, and the outputs are left as they were.
  if (cut.size() < 3) return false;
  TClPoint3 mean;
  for (const TClPoint3& p : cut) mean = ClAdd(mean, p);
  mean = ClScale(mean, 1.0 / cut.size());
  // Three points form a triangle in any order, but four arrive in the order of the edge table,
  // which can cross over instead of going round the polygon.
  if (cut.size() == 4) {
    // Order the four corners around their mean.
    const TClPoint3 u0 = ClSub(cut[0], mean);
    // Together with u0 this spans the cutting plane, so the sort below runs by angle about the
    // mean.
    const TClPoint3 v0 = ClCross(normal, u0);
    std::sort(cut.begin(), cut.end(), [&](const TClPoint3& p, const TClPoint3& q) {
      const TClPoint3 dp = ClSub(p, mean), dq = ClSub(q, mean);
      return std::atan2(ClDot(dp, v0), ClDot(dp, u0)) < std::atan2(ClDot(dq, v0), ClDot(dq, u0));
    });
  }
  area = 0;
  centroid = {};
  // Splits the polygon into triangles that share the first corner and weights the centroid of each
  // by its area.
  for (std::size_t i = 1; i + 1 < cut.size(); ++i) {
    const double piece = ClLength(ClCross(ClSub(cut[i], cut[0]), ClSub(cut[i + 1], cut[0]))) / 2;
    area += piece;
    centroid = ClAdd(centroid, ClScale(ClAdd(ClAdd(cut[0], cut[i]), cut[i + 1]), piece / 3));
  }
  // A plane that just grazes a corner gives coinciding points without area, and the plain mean
  // then avoids a division by zero.
  if (area > 0)
    centroid = ClScale(centroid, 1 / area);
  else
    centroid = mean;
  return true;
}

// Treats each connected group of tetrahedra by itself. It finds the main direction, lays planes
// across it, and turns each connected piece of a cut into a node at its centroid. Nodes of
// successive planes are joined where the tetrahedra between them connect, so a body that forks
// gives a graph that forks.
void ClCenterLines3D(const std::vector<TClPoint3>& points, const std::vector<std::array<int, 4>>& allTets,
                     TClLines& lines) {
  // Tetrahedra with volume; their face neighbours.
  double scale = 0;
  {
    TClPoint3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    for (const auto& t : allTets)
      for (int v : t) {
        lo = {std::min(lo.X, points[v].X), std::min(lo.Y, points[v].Y), std::min(lo.Z, points[v].Z)};
        hi = {std::max(hi.X, points[v].X), std::max(hi.Y, points[v].Y), std::max(hi.Z, points[v].Z)};
      }
    // The diagonal of the bounding box, which makes the tolerances below follow the size of the
    // model.
    if (!allTets.empty()) scale = ClDistance(lo, hi);
  }
  if (!(scale > 0)) return;
  std::vector<std::array<int, 4>> tets;
  std::vector<double> volumes;
  std::vector<TClPoint3> centroids;
  for (const auto& t : allTets) {
    const TClPoint3 &a = points[t[0]], &b = points[t[1]], &c = points[t[2]], &d = points[t[3]];
    const double volume = std::abs(ClDot(ClSub(b, a), ClCross(ClSub(c, a), ClSub(d, a)))) / 6;
    // Flat tetrahedra are dropped before neighbours are sought, so they connect nothing. For a
    // scale of 10 the limit is 1e-12.
    if (!(volume > 1e-15 * scale * scale * scale)) continue;
    tets.push_back(t);
    volumes.push_back(volume);
    centroids.push_back(ClScale(ClAdd(ClAdd(a, b), ClAdd(c, d)), 0.25));
  }
  const int count = static_cast<int>(tets.size());
  if (count == 0) return;
  // Entry f is the tetrahedron across the face opposite corner f, with -1 for a face on the
  // outside.
  std::vector<std::array<int, 4>> neighbours(count, {-1, -1, -1, -1});
  {
    std::unordered_map<TClFaceKey, std::pair<int, int>, TClFaceHash> faces;
    for (int i = 0; i < count; ++i)
      for (int f = 0; f < 4; ++f) {
        TClFaceKey key{{tets[i][(f + 1) % 4], tets[i][(f + 2) % 4], tets[i][(f + 3) % 4]}};
        std::sort(key.V.begin(), key.V.end());
        // The first tetrahedron with a face records itself, and the next one with that face finds
        // the record and links the two both ways.
        const auto [it, fresh] = faces.try_emplace(key, i, f);
        if (fresh) continue;
        const auto [other, otherFace] = it->second;
        neighbours[i][f] = other;
        neighbours[other][otherFace] = i;
      }
  }
  TClUnionFind regions(count);
  for (int i = 0; i < count; ++i)
    for (int n : neighbours[i])
      if (n >= 0) regions.Join(i, n);
  std::unordered_map<int, std::vector<int>> members;
  for (int i = 0; i < count; ++i) members[regions.Find(i)].push_back(i);
  std::vector<int> roots;
  for (const auto& [root, list] : members) roots.push_back(root);
  // The map has no defined order. Sorting by root, the smallest index in a region, makes the lines
  // follow the order of the input tetrahedra.
  std::sort(roots.begin(), roots.end());

  for (int root : roots) {
    const std::vector<int>& region = members[root];
    std::vector<TClPoint3> cloud;
    std::vector<double> weights;
    for (int i : region) {
      // The corners with the centroid describe the spread of the volume.
      for (int v : tets[i]) {
        cloud.push_back(points[v]);
        // Four corners at an eighth and the centroid at a half add up to the volume, so large
        // elements count for more than many tiny ones.
        weights.push_back(volumes[i] / 8);
      }
      cloud.push_back(centroids[i]);
      weights.push_back(volumes[i] / 2);
    }
    const TClPoint3 axis = ClMainDirection(cloud, weights);
    double tMin = std::numeric_limits<double>::max(), tMax = -tMin;
    std::vector<double> edgeLengths;
    for (int i : region) {
      for (int v : tets[i]) {
        const double t = ClDot(points[v], axis);
        tMin = std::min(tMin, t);
        tMax = std::max(tMax, t);
      }
      // One edge of each tetrahedron serves as a sample of the element size.
      edgeLengths.push_back(ClDistance(points[tets[i][0]], points[tets[i][1]]));
    }
    const double length = tMax - tMin;
    if (!(length > 1e-9 * scale)) continue;
    std::nth_element(edgeLengths.begin(), edgeLengths.begin() + edgeLengths.size() / 2, edgeLengths.end());
    const double element = std::max(edgeLengths[edgeLengths.size() / 2], 1e-12 * scale);
    // Planes a quarter of an element apart, the first and last half a
    // spacing in from the ends, where a plane would graze single corners.
    const int planes = std::clamp(static_cast<int>(std::ceil(length / (0.25 * element))), 2, kMaxCenterLinePoints);
    const double step = length / planes;
    std::vector<double> heights(planes);
    for (int k = 0; k < planes; ++k) heights[k] = tMin + step * (k + 0.5);

    // The tetrahedra each plane cuts, and those each slab between two
    // planes overlaps.
    std::vector<std::vector<int>> cutBy(planes);
    std::vector<std::vector<int>> inSlab(planes - 1);
    for (int i : region) {
      double lo = std::numeric_limits<double>::max(), hi = -lo;
      for (int v : tets[i]) {
        const double t = ClDot(points[v], axis);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
      }
      for (int k = 0; k < planes; ++k)
        if (heights[k] >= lo && heights[k] <= hi) cutBy[k].push_back(i);
      // A tetrahedron touched by a plane also falls into the slabs on either side of it. The
      // joining step depends on this, because it looks up the tetrahedra of both planes among
      // those of the slab.
      for (int k = 0; k + 1 < planes; ++k)
        if (lo <= heights[k + 1] && hi >= heights[k]) inSlab[k].push_back(i);
    }

    TClGraph graph;
    std::vector<std::unordered_map<int, int>> nodeOfTet(planes);
    // One mask shared by all planes and slabs. Each user clears exactly the entries it set, which
    // avoids a fresh array for each plane.
    std::vector<bool> member(count, false);
    for (int k = 0; k < planes; ++k) {
      for (int i : cutBy[k]) member[i] = true;
      std::unordered_map<int, int> local;
      // The right side is evaluated before the new entry is inserted, so the numbers run from 0
      // without gaps, as the union-find needs.
      for (int i : cutBy[k]) local[i] = static_cast<int>(local.size());
      TClUnionFind pieces(local.size());
      // Cut tetrahedra that share a face belong to the same piece. A plane through two separate
      // arms therefore gives two pieces and later two nodes.
      for (int i : cutBy[k])
        for (int n : neighbours[i])
          if (n >= 0 && member[n]) pieces.Join(local[i], local[n]);
      std::unordered_map<int, std::pair<double, TClPoint3>> sums;
      for (int i : cutBy[k]) {
        std::array<TClPoint3, 4> corners;
        std::array<double, 4> h;
        for (int j = 0; j < 4; ++j) {
          corners[j] = points[tets[i][j]];
          h[j] = ClDot(corners[j], axis) - heights[k];
        }
        double area = 0;
        TClPoint3 centroid;
        // A tetrahedron resting on the plane from above has no corner below it and contributes no
        // polygon.
        if (!ClCutTetrahedron(corners, h, axis, area, centroid)) continue;
        auto& [sumArea, sumPoint] = sums[pieces.Find(local[i])];
        sumArea += area;
        // The centroids are summed with their areas as weights and divided by the total area when
        // the node is made.
        sumPoint = ClAdd(sumPoint, ClScale(centroid, area));
      }
      // Slivers a plane cuts off at a corner are no pieces of their own.
      double largest = 0;
      for (const auto& [piece, sum] : sums) largest = std::max(largest, sum.first);
      std::unordered_map<int, int> nodeOfPiece;
      for (auto& [piece, sum] : sums) {
        // Also skips every piece when the largest area is zero, so the division below has a
        // positive divisor.
        if (!(sum.first > 1e-3 * largest)) continue;
        // The half width is the radius of a disc of equal area: an area of about 12.57 gives 2.
        nodeOfPiece[piece] = graph.AddNode(ClScale(sum.second, 1 / sum.first), std::sqrt(sum.first / kClPi));
      }
      // Each tetrahedron remembers its node on this plane, so that the joining step can go from
      // tetrahedra to nodes. Those of a dropped sliver get no entry.
      for (int i : cutBy[k]) {
        const auto it = nodeOfPiece.find(pieces.Find(local[i]));
        if (it != nodeOfPiece.end()) nodeOfTet[k][i] = it->second;
      }
      for (int i : cutBy[k]) member[i] = false;
    }
    // Pieces of neighbouring planes are joined when the tetrahedra between
    // the planes connect them.
    for (int k = 0; k + 1 < planes; ++k) {
      for (int i : inSlab[k]) member[i] = true;
      std::unordered_map<int, int> local;
      for (int i : inSlab[k]) local[i] = static_cast<int>(local.size());
      TClUnionFind joined(local.size());
      for (int i : inSlab[k])
        for (int n : neighbours[i])
          if (n >= 0 && member[n]) joined.Join(local[i], local[n]);
      // Gathers the nodes of the lower plane by connected group of the slab. A node is listed once
      // for each of its tetrahedra, and AddEdge removes the repeats.
      std::unordered_map<int, std::vector<int>> lower;
      for (const auto& [tet, node] : nodeOfTet[k]) lower[joined.Find(local[tet])].push_back(node);
      for (const auto& [tet, node] : nodeOfTet[k + 1]) {
        const auto it = lower.find(joined.Find(local[tet]));
        if (it == lower.end()) continue;
        // Every lower node of the group is joined to the upper one, so one piece below and two
        // above give the lower node two edges upwards and make a junction.
        for (int other : it->second) graph.AddEdge(other, node);
      }
      for (int i : inSlab[k]) member[i] = false;
    }
    // No minimum length and no smoothing: every part with at least one edge becomes a line through
    // the centroids as computed.
    ClAppendLines(graph, 0, 0, lines);
  }
}

// An empty list is valid even with a null pointer. Otherwise the count must fill whole groups, so
// 7 indices in groups of 3 are refused, and each index must name an existing point.
bool ClValidIndices(const std::int32_t* indices, std::uint64_t count, std::uint64_t group, std::uint64_t pointCount) {
  if (count == 0) return true;
  if (indices == nullptr || count % group != 0) return false;
  for (std::uint64_t i = 0; i < count; ++i)
    if (indices[i] < 0 || static_cast<std::uint64_t>(indices[i]) >= pointCount) return false;
  return true;
}

}  // namespace

// Points come as triples of coordinates, mesh indices as tetrahedra or triangles, and contour
// indices as triangles in 3D or edges in 2D. The result is assigned only on success, and the
// caller then owns it and gives it back through deleteAndNil. The unnamed flag has no effect.
std::int32_t generateCenterLines(const double* points, std::uint64_t pointCount, const std::int32_t* contourIndices,
                                 std::uint64_t contourIndexCount, const std::int32_t* meshIndices,
                                 std::uint64_t meshIndexCount, bool is3D, bool, CenterLinesVector*& result) {
  if (pointCount > 0 && points == nullptr) return kCenterLineInvalidArgument;
  // Indices are signed 32-bit numbers here and throughout, so points beyond that range could not
  // be addressed.
  if (pointCount > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    return kCenterLineInvalidArgument;
  if (!ClValidIndices(meshIndices, meshIndexCount, is3D ? 4 : 3, pointCount) ||
      !ClValidIndices(contourIndices, contourIndexCount, is3D ? 3 : 2, pointCount))
    return kCenterLineInvalidArgument;
  // No exception leaves this function. Each becomes a return code, and the partly built lines are
  // freed by their owner.
  try {
    auto lines = std::make_unique<TClLines>();
    std::vector<TClPoint3> coordinates(pointCount);
    for (std::uint64_t i = 0; i < pointCount; ++i)
      coordinates[i] = {points[3 * i], points[3 * i + 1], points[3 * i + 2]};
    // NaN would upset the ordering used by the sorts, and infinite values would spoil the bounding
    // boxes and grid cells.
    for (const TClPoint3& p : coordinates)
      if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) return kCenterLineInvalidArgument;
    if (is3D) {
      std::vector<std::array<int, 4>> tets;
      for (std::uint64_t i = 0; i < meshIndexCount; i += 4)
        tets.push_back({meshIndices[i], meshIndices[i + 1], meshIndices[i + 2], meshIndices[i + 3]});
      ClCenterLines3D(coordinates, tets, *lines);
    } else {
      std::vector<std::array<int, 3>> triangles;
      for (std::uint64_t i = 0; i < meshIndexCount; i += 3) {
        const std::array<int, 3> t{meshIndices[i], meshIndices[i + 1], meshIndices[i + 2]};
        // A triangle that names a corner twice has no area, and its edges would disturb the count
        // of uses below.
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
        triangles.push_back(t);
      }
      std::vector<std::array<int, 2>> boundary;
      // A contour supplied by the caller takes the place of the outline derived from the mesh.
      if (contourIndexCount > 0) {
        for (std::uint64_t i = 0; i < contourIndexCount; i += 2)
          if (contourIndices[i] != contourIndices[i + 1])
            boundary.push_back({contourIndices[i], contourIndices[i + 1]});
      } else {
        // The edges only one triangle uses.
        std::unordered_map<std::uint64_t, int> uses;
        // Puts the smaller index in the upper half, so the edge gets the same key in either
        // direction: 5 to 3 and 3 to 5 both store 3 above 5.
        const auto key = [](int a, int b) {
          return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | static_cast<std::uint32_t>(std::max(a, b));
        };
        // An inner edge is counted twice, by the triangles on either side, and a border edge once.
        // Counting must finish before the second loop can pick out the border.
        for (const auto& t : triangles)
          for (int j = 0; j < 3; ++j) ++uses[key(t[j], t[(j + 1) % 3])];
        for (const auto& t : triangles)
          for (int j = 0; j < 3; ++j)
            if (uses[key(t[j], t[(j + 1) % 3])] == 1) boundary.push_back({t[j], t[(j + 1) % 3]});
      }
      if (!triangles.empty()) ClCenterLines2D(coordinates, triangles, std::move(boundary), *lines);
    }
    // Ownership passes on as the last step, after everything that can throw.
    result = lines.release();
    return kCenterLineOk;
  } catch (const std::bad_alloc&) {
    return kCenterLineOutOfMemory;
  } catch (...) {
    return kCenterLineFailure;
  }
}

// Deleting null does nothing and the variable is set to null, so a second call with the same
// variable has no effect.
std::int32_t deleteAndNil(CenterLinesVector*& result) {
  delete result;
  result = nullptr;
  return kCenterLineOk;
}

}  // namespace vrk::geometry
