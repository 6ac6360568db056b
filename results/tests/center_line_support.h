#pragma once
// What the centre-line tests share: the numpy reference of
// center_line_reference.py, a counter of multicast notifications and the
// structural-forces line over a manual centre line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "objectmodel/object_manager.h"
#include "results/centerlines/center_line.h"
#include "results/centerlines/center_line_helper.h"
#include "results/centerlines/structural_forces.h"
#include "runtime/multicast_event.h"

namespace vrk::results::center_line_testing {

// The reference values of "mode" for "input"; empty (and a test failure)
// when the script cannot run.
inline std::vector<double> CenterLineReference(const std::string& mode, const std::vector<double>& input) {
  char inPath[] = "/tmp/vrk_cl_in_XXXXXX";
  char outPath[] = "/tmp/vrk_cl_out_XXXXXX";
  const int inFd = mkstemp(inPath);
  const int outFd = mkstemp(outPath);
  if (inFd < 0 || outFd < 0) {
    ADD_FAILURE() << "cannot create temporary files";
    return {};
  }
  close(inFd);
  close(outFd);
  std::ofstream(inPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size() * sizeof(double)));
  const std::string command = std::string("/usr/bin/python3 ") + VRK_SOURCE_DIR +
                              "/results/tests/center_line_reference.py " + mode + " " + inPath + " " + outPath;
  const int status = std::system(command.c_str());
  std::vector<double> output;
  if (status != 0) {
    ADD_FAILURE() << "the numpy reference failed (status " << status << "): " << command
                  << "\n/usr/bin/python3 with numpy is needed";
  } else {
    std::ifstream file(outPath, std::ios::binary | std::ios::ate);
    output.resize(static_cast<std::size_t>(file.tellg()) / sizeof(double));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(output.data()), static_cast<std::streamsize>(output.size() * sizeof(double)));
  }
  std::remove(inPath);
  std::remove(outPath);
  return output;
}

// Counts the notifications of events it is attached to, keeping the last
// argument of one-argument events.
class TNotificationCounter {
 public:
  TNotificationCounter() { runtime::TMulticastEventManager::Register(this); }
  ~TNotificationCounter() { runtime::TMulticastEventManager::Unregister(this); }
  TNotificationCounter(const TNotificationCounter&) = delete;
  TNotificationCounter& operator=(const TNotificationCounter&) = delete;

  void Plain() { ++Count; }
  template <class T>
  void With(T* item) {
    ++Count;
    Last = item;
  }

  int Count = 0;
  const void* Last = nullptr;
};

// A structural-forces line of "project" over a manual centre line through
// the points (one segment per pair of them, without smoothing, filters or
// plane); the centre line is kept in "lines", which must outlive the line.
inline objectmodel::TVrkOwned<TStructuralForcesCenterLine> StructuralForcesLineThrough(
    const std::vector<geometry::TVrkPointRec>& points, objectmodel::TVrkObjectManager& manager,
    IStructuralForcesProject& project, std::vector<objectmodel::TVrkOwned<TCenterLine>>& lines) {
  lines.push_back(TCenterLineHelper::PointsToCenterLine(points, &manager, TCenterLineType::cltManual,
                                                        project.DataModel().Is3D(), 0));
  objectmodel::TVrkOwned<TStructuralForcesCenterLine> line =
      objectmodel::VrkNew<TStructuralForcesCenterLine>(&manager, *lines.back());
  line->GenerateSegments(*lines.back(), &project, false, std::nullopt, nullptr, nullptr, false);
  return line;
}

}  // namespace vrk::results::center_line_testing
