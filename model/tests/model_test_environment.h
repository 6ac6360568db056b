#pragma once
// What the test program's global environment saw when it filled the
// data-model tables before the first test.
//
// The environment fills the tables through a small German catalogue
// (compiled from a .po text by msgfmt) when msgfmt is available, so that the
// tests can see which texts pass through the translation call. Tests that
// read one of those texts ask Translated() for the expected value.

#include <string>
#include <vector>

namespace vrk::model::testing {

struct TRegistration {
  std::string TypeName;
  std::vector<std::string> Names;
  int LastIndex = 0;
};

struct TFillRecord {
  bool EmptyBeforeFill = false;
  bool CatalogueLoaded = false;
  std::vector<TRegistration> Registrations;
};

TFillRecord& FillRecord();

// "german" when the tables were filled through the test catalogue, else
// "english".
std::string Translated(const std::string& english, const std::string& german);

}  // namespace vrk::model::testing
