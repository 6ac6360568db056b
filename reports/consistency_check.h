#pragma once
// The start-up test of the result catalogue's rules. The catalogue is
// written in code, so its invariants are checked when the program starts:
// unique report IDs, unique non-zero shortcuts, no geometry or view flag
// both enabled and disabled by one report, and every category holding a
// report somewhere below it. The first broken rule raises EConsistency;
// nothing catches it at start-up, so a broken catalogue ends the program
// before any window exists.

#include "reports/report_information.h"

namespace vrk::reports {

class EConsistency : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

// Checks the global manager (report_registration.h); EConsistency when
// there is none.
void CheckConsistencyOfReportInfoManager();
// Checks "manager". Messages (the later report of a duplicate is named):
//   "Duplicate key found: 41"
//   "Duplicate shortcut found: Ctrl+3 in 55"
//   "CheckConsistencyOfReportInfoManager: 7 has conflicting geometry flags."
//   "CheckConsistencyOfReportInfoManager: 7 has conflicting view flags."
//   "CheckConsistencyOfReportInfoManager: Category "Name" is not used."
void CheckConsistencyOfReportInfoManager(const TReportInfoManager& manager);

}  // namespace vrk::reports
