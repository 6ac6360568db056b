// Fuzz target of the binary storage reader: any bytes must either load into
// a tree that can be walked, read, written and read again, or be refused
// with a storage error; never a crash, a sanitizer report or an exception
// of another kind.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "objectmodel/fuzz/binary_storage_fuzz.h"
#include "objectmodel/storage/binary_storage.h"

namespace vrk::objectmodel {

namespace {

void Walk(const THierarchicStorage& node) {
  (void)node.Name();
  (void)node.GetValueAsString("");
  (void)node.GetValueAsBoolean(false);
  (void)node.GetValueAsDouble(0);
  (void)node.GetValueAsInt64(0);
  try {
    (void)node.GetValueAsInt32(0);
  } catch (const EStorageRangeError&) {
  }
  if (node.ValueType() == svtBlob) {
    try {
      (void)node.GetValueAsBlob();
    } catch (const EStorageError&) {
      // Corrupt or unsupported compression: a read error of that node only.
    }
  }
  const int named = node.GetNamedValueCount();
  for (int i = 0; i < named; ++i) (void)node.GetNamedValue(node.GetNamedValueName(i), "");
  const int children = node.ChildCount();
  for (int i = 0; i < children; ++i) Walk(*node.GetChildByIndex(i));
}

}  // namespace

void FuzzBinaryStorageReader(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool preferCaching : {false, true}) {
    try {
      THSVrkBinaryXML root("");
      std::istringstream stream(bytes, std::ios::binary);
      root.LoadFromStream(stream, preferCaching);
      Walk(root);
      std::ostringstream saved(std::ios::binary);
      root.SaveToStream(saved);
      THSVrkBinaryXML again("");
      std::istringstream reread(saved.str(), std::ios::binary);
      again.LoadFromStream(reread, true);
      Walk(again);
      if (preferCaching) {
        root.AddChild("Added")->SetValueAsString("x");
        root.SetNamedValue("added", "y");
      }
    } catch (const EStorageError&) {
      // Refused input: the expected outcome for most mutations.
    }
  }
}

}  // namespace vrk::objectmodel

#ifdef VRK_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vrk::objectmodel::FuzzBinaryStorageReader(data, size);
  return 0;
}
#endif
