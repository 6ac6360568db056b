#pragma once
// IMesh: the mesh interface of the in-house results library, as the model
// reaches it for material points and cluster look-ups. The library's own
// implementation lives outside this program; the model only calls it.
//
// Every method returns a result code: 0 or positive means success, negative
// means failure, which callers turn into an exception with CheckMeshResult.

#include <cstdint>
#include <string>

namespace vrk::model {

class IMesh {
 public:
  virtual ~IMesh() = default;
  // The number of elements.
  virtual std::int32_t GetElementCount(std::uint64_t& count) = 0;
  // The number of material points of the element with that zero-based index.
  virtual std::int32_t GetElementMaterialPointCount(std::uint64_t elementIndex, std::uint64_t& count) = 0;
  // The ID of the k-th material point of that element.
  virtual std::int32_t GetElementMaterialPointID(std::uint64_t elementIndex, std::uint64_t localIndex,
                                                 std::uint64_t& id) = 0;
  // The number of material points of the cluster with that zero-based index.
  virtual std::int32_t GetClusterMaterialPointCount(std::uint64_t clusterIndex, std::uint64_t& count) = 0;
  // The zero-based index of the cluster of that name, negative when none.
  virtual std::int32_t GetClusterIndex(const std::string& clusterName, std::int32_t& index) = 0;
};

// Raises EModelError "<operation> failed with result code <code>" for a
// negative code.
void CheckMeshResult(std::int32_t code, const char* operation);

}  // namespace vrk::model
