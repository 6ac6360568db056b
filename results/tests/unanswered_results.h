/*
 * Gives the result queries of IResults stateless default bodies that return one shared negative
 * code at once, neither reading their arguments nor writing their outputs, so after a query that a
 * derived fake leaves alone the caller's variables keep their earlier values.
 */
#pragma once
// A result set that answers every query with a failure code; test fakes
// derive from it and answer only the queries their test needs.

#include <cstdint>
#include <string>

#include "results/store/in_house_results.h"

namespace vrk::results::test_fakes {

// A derived fake must repeat a signature exactly and mark it override; a near match would only
// hide the method here, and calls through IResults would still get kFailed.
class TUnansweredResults : public IResults {
 public:
  static constexpr std::int32_t kFailed = -1;
  std::int32_t GetResultCount(std::uint64_t&) override { return kFailed; }
  std::int32_t GetResultName(std::uint64_t, std::string&) override { return kFailed; }
  std::int32_t GetResultDataSize(std::uint64_t, std::uint32_t&) override { return kFailed; }
  std::int32_t GetResultLocation(std::uint64_t, std::string&) override { return kFailed; }
  std::int32_t GetNodeResultContinuity(std::uint64_t, std::string&) override { return kFailed; }
  std::int32_t GetNodeScalar(std::uint64_t, std::int64_t, std::int64_t, double&) override { return kFailed; }
  std::int32_t GetNodeVector(std::uint64_t, std::int64_t, std::int64_t, double*) override { return kFailed; }
  std::int32_t GetNodeTensor(std::uint64_t, std::int64_t, std::int64_t, double*) override { return kFailed; }
  std::int32_t GetStressPointScalar(std::uint64_t, std::int64_t, std::int64_t, double&) override { return kFailed; }
  std::int32_t GetStressPointVector(std::uint64_t, std::int64_t, std::int64_t, double*) override { return kFailed; }
  std::int32_t GetStressPointTensor(std::uint64_t, std::int64_t, std::int64_t, double*) override { return kFailed; }
  // Two unsigned arguments precede the output here, against one unsigned and two signed in the
  // node and stress point queries, so an override copied from those does not fit.
  std::int32_t GetMaterialPointScalar(std::uint64_t, std::uint64_t, double&) override { return kFailed; }
  std::int32_t GetMaterialPointVector(std::uint64_t, std::uint64_t, double*) override { return kFailed; }
  std::int32_t GetMaterialPointTensor(std::uint64_t, std::uint64_t, double*) override { return kFailed; }
  std::int32_t GetMaterialPointCoordinates(std::uint64_t, double&, double&, double&) override { return kFailed; }
};

}  // namespace vrk::results::test_fakes
