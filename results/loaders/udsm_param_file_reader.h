#pragma once
// TUDSMParamFileReader: reads the names and units of the state parameters
// of user-defined soil models from the text file the calculation writes
// beside the material file (".udsmoutput"): one parameter per line, the
// line's position its index, "name" or "name<TAB>units" (everything after
// the first tab is the units). A missing file changes nothing; an
// unreadable one raises runtime::EInOutError naming it.

#include <string>

namespace vrk::results {

class TDataModel;

class TUDSMParamFileReader {
 public:
  void Execute(const std::string& fileName, TDataModel& dataModel);
};

}  // namespace vrk::results
