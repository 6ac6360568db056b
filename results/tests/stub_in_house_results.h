/*
 * Gives test fakes a complete, concrete implementation of the results interface, so that a fake
 * compiles with just the queries it overrides. It holds no state, and no query depends on an
 * earlier call.
 */
#pragma once
// A result set of the in-house results library that has nothing: every
// query fails (-1). Fakes derive from it and answer only what they test.

#include "results/store/in_house_results.h"

namespace vrk::results {

class TStubInHouseResults : public IResults {
 public:
  // The return value is the status and the count goes through the reference, which is left
  // untouched here. A caller that ignores the -1 therefore reads whatever it had put there itself.
  std::int32_t GetResultCount(std::uint64_t&) override { return -1; }
  std::int32_t GetResultName(std::uint64_t, std::string&) override { return -1; }
  std::int32_t GetResultDataSize(std::uint64_t, std::uint32_t&) override { return -1; }
  std::int32_t GetResultLocation(std::uint64_t, std::string&) override { return -1; }
  std::int32_t GetNodeResultContinuity(std::uint64_t, std::string&) override { return -1; }
  std::int32_t GetNodeScalar(std::uint64_t, std::int64_t, std::int64_t, double&) override { return -1; }
  // The pointer is never written or followed. A fake that overrides one of the array queries has
  // to fill the caller's buffer itself and return a status other than this -1.
  std::int32_t GetNodeVector(std::uint64_t, std::int64_t, std::int64_t, double*) override { return -1; }
  std::int32_t GetNodeTensor(std::uint64_t, std::int64_t, std::int64_t, double*) override { return -1; }
  std::int32_t GetStressPointScalar(std::uint64_t, std::int64_t, std::int64_t, double&) override { return -1; }
  std::int32_t GetStressPointVector(std::uint64_t, std::int64_t, std::int64_t, double*) override { return -1; }
  std::int32_t GetStressPointTensor(std::uint64_t, std::int64_t, std::int64_t, double*) override { return -1; }
  std::int32_t GetMaterialPointScalar(std::uint64_t, std::uint64_t, double&) override { return -1; }
  std::int32_t GetMaterialPointVector(std::uint64_t, std::uint64_t, double*) override { return -1; }
  std::int32_t GetMaterialPointTensor(std::uint64_t, std::uint64_t, double*) override { return -1; }
  std::int32_t GetMaterialPointCoordinates(std::uint64_t, double&, double&, double&) override { return -1; }
};

}  // namespace vrk::results
