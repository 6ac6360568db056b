#pragma once
// The share of the buffers' parallel loops.

namespace vrk::results::buffer_detail {

// The smallest number of items a task of a buffer loop takes. Tests raise it
// to run a loop as one task and compare the bits with the parallel run.
inline int& MinItemsPerTask() {
  static int value = 1024;
  return value;
}

}  // namespace vrk::results::buffer_detail
