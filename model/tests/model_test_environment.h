#pragma once
// What the test program's global environment saw when it filled the
// data-model tables before the first test.

#include <string>
#include <vector>

namespace vrk::model::testing {

struct TRegistration {
  std::string typeName;
  std::vector<std::string> names;
  int lastIndex = 0;
};

struct TFillRecord {
  bool emptyBeforeFill = false;
  std::vector<TRegistration> registrations;
};

TFillRecord& FillRecord();

}  // namespace vrk::model::testing
