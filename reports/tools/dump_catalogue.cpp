// Prints the catalogue as registered at start-up (untranslated texts) in
// the text form of catalogue_dump.h.
#include <iostream>

#include "reports/catalogue_dump.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "reports/reports_unit.h"

int main() {
  vrk::reports::LibraryUnit().Initialise();
  std::cout << vrk::reports::DumpCatalogue(*vrk::reports::OutputReportInfoManager());
  vrk::reports::LibraryUnit().Finalise();
  return 0;
}
