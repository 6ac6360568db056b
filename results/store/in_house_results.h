#pragma once
// IResults: the result-set interface of the package's in-house results
// library, as the result derivation reads it when the hidden toggle
// OUTPUT_RODKIN puts that library in charge of a step's results. The
// library lives outside this program; the loaders create the interface and
// hand it to the result store, which shares it with its type mapper.
//
// Every method returns a result code: 0 or positive means success, negative
// failure, which callers turn into an exception with model::CheckMeshResult.
// Element indices are zero-based (-1: no element, then the node index is the
// node's ID minus one); node and stress-point indices are local to the
// element. Vectors are three values, tensors six (xx, yy, zz, xy, yz, zx).

#include <cstdint>
#include <string>

namespace vrk::results {

class IResults {
 public:
  virtual ~IResults() = default;
  virtual std::int32_t GetResultCount(std::uint64_t& count) = 0;
  virtual std::int32_t GetResultName(std::uint64_t index, std::string& name) = 0;
  virtual std::int32_t GetResultDataSize(std::uint64_t index, std::uint32_t& size) = 0;
  // "Node", "StressPoint" or "MaterialPoint".
  virtual std::int32_t GetResultLocation(std::uint64_t index, std::string& location) = 0;
  // "FullyContinuous", "PartiallyContinuous" or "Discontinuous".
  virtual std::int32_t GetNodeResultContinuity(std::uint64_t index, std::string& continuity) = 0;
  virtual std::int32_t GetNodeScalar(std::uint64_t result, std::int64_t element, std::int64_t node, double& value) = 0;
  virtual std::int32_t GetNodeVector(std::uint64_t result, std::int64_t element, std::int64_t node, double* values) = 0;
  virtual std::int32_t GetNodeTensor(std::uint64_t result, std::int64_t element, std::int64_t node, double* values) = 0;
  virtual std::int32_t GetStressPointScalar(std::uint64_t result, std::int64_t element, std::int64_t stressPoint,
                                            double& value) = 0;
  virtual std::int32_t GetStressPointVector(std::uint64_t result, std::int64_t element, std::int64_t stressPoint,
                                            double* values) = 0;
  virtual std::int32_t GetStressPointTensor(std::uint64_t result, std::int64_t element, std::int64_t stressPoint,
                                            double* values) = 0;
  virtual std::int32_t GetMaterialPointScalar(std::uint64_t result, std::uint64_t materialPoint, double& value) = 0;
  virtual std::int32_t GetMaterialPointVector(std::uint64_t result, std::uint64_t materialPoint, double* values) = 0;
  virtual std::int32_t GetMaterialPointTensor(std::uint64_t result, std::uint64_t materialPoint, double* values) = 0;
  virtual std::int32_t GetMaterialPointCoordinates(std::uint64_t materialPoint, double& x, double& y, double& z) = 0;
};

}  // namespace vrk::results
