#pragma once
// What the cross-section tests share: the numpy reference of
// cross_section_reference.py, the box of 10-node tetrahedra of
// tetra_box_model.h, and a switch of the 3D line's reference check for the
// length of a test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "results/crosssections/cross_section_line.h"
#include "results/datamodel/data_model.h"
#include "results/tests/tetra_box_model.h"

namespace vrk::results::cross_section_testing {

using testing::BuildTetraBox;

// The reference values of "mode" for "input"; empty (and a test failure)
// when the script cannot run.
inline std::vector<double> CrossSectionReference(const std::string& mode, const std::vector<double>& input) {
  char inPath[] = "/tmp/vrk_cs_in_XXXXXX";
  char outPath[] = "/tmp/vrk_cs_out_XXXXXX";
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
                              "/results/tests/cross_section_reference.py " + mode + " " + inPath + " " + outPath;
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

// The reference check of the 3D line on for the life of the object.
class TLineReferenceCheckOn {
 public:
  TLineReferenceCheckOn() : FBefore(TCrossSectionLineToggles::LineCrossSectionReferenceCheck) {
    TCrossSectionLineToggles::LineCrossSectionReferenceCheck = true;
  }
  ~TLineReferenceCheckOn() { TCrossSectionLineToggles::LineCrossSectionReferenceCheck = FBefore; }
  TLineReferenceCheckOn(const TLineReferenceCheckOn&) = delete;
  TLineReferenceCheckOn& operator=(const TLineReferenceCheckOn&) = delete;

 private:
  bool FBefore;
};

}  // namespace vrk::results::cross_section_testing
