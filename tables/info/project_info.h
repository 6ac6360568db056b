#pragma once
// The information trees of an opened project:
// - "General information": files, the kind of model, gravity and
//   accelerations, the size of the mesh and the user's comment;
// - "Calculation information": how the loaded step of the current phase was
//   calculated (step, mode, solver, multipliers, forces, excess pore
//   pressure, pseudo-static accelerations);
// - "Area information" (2D) and "Volume information" (3D): the bounds of the
//   geometry, the total area or volume of the soil and that of each
//   cluster.
// Numbers are in engineering notation with 4 significant digits; captions
// and words are translated. The builders read the project's data model.

#include <memory>

#include "tables/info/info_tree.h"

namespace vrk::tables {

class ITableProject;

// Caption column 200, value column the rest (at least 250); the comment
// row takes the height of its wrapped text.
class TProjectRootTreeNodeInfo : public TRootTreeNodeInfo {
 public:
  TProjectRootTreeNodeInfo(const std::string& description, ITableProject* project);
  std::vector<int> ColumnWidths(int clientWidth) const override;
  bool RowsTakeUserHeight() const override { return true; }
};

// Caption, then two pairs of label and value: 150, 100, 150, 100 and the
// caption column the rest (at least 200).
class TCalcInfoRootTreeNodeInfo : public TRootTreeNodeInfo {
 public:
  TCalcInfoRootTreeNodeInfo(const std::string& description, ITableProject* project);
  std::vector<int> ColumnWidths(int clientWidth) const override;
};

// Caption, value and unit: 300, 100, 50.
class TAreaVolumeRootTreeNodeInfo : public TRootTreeNodeInfo {
 public:
  TAreaVolumeRootTreeNodeInfo(const std::string& description, ITableProject* project);
};

class TProjectInfoBuilder {
 public:
  static std::unique_ptr<TRootTreeNodeInfo> Build(ITableProject& project);
  // "Project", "General", "Comments" and the program's version.
  static std::unique_ptr<TRootTreeNodeInfo> BuildForReport(ITableProject& project);
};

class TCalcInfoBuilder {
 public:
  static std::unique_ptr<TRootTreeNodeInfo> Build(ITableProject& project);
};

class TAreaVolumeInfoBuilder {
 public:
  static std::unique_ptr<TRootTreeNodeInfo> Build(ITableProject& project);
};

// The average, largest and smallest edge length over every edge of every
// soil element (an edge shared by two elements counted twice); NaN, -inf
// and +inf without edges.
struct TElementSizes {
  double Average = 0;
  double Maximum = 0;
  double Minimum = 0;
};
TElementSizes ComputeElementSizes(ITableProject& project);

}  // namespace vrk::tables
