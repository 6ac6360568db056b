/*
 * Builds tables in steps: AddDoubleColumn and AddStringColumn append filled columns to the
 * caller's manager, FinishTable then derives the column map and exponent factors and announces the
 * change, and RowMapOf reads back the resulting row order. Separately, RunPython passes a script
 * through a temporary file to the interpreter, and PythonBytes embeds raw data in such a script.
 */
#pragma once
// Small tables for the tests of the table engine, its grid and the tables
// built on it, and the Python runner their independent checks use.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tables/engine/table_manager.h"

namespace vrk::tables::testing {

// NaN compares unequal even to itself, so a result is checked with std::isnan, not with EXPECT_EQ.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline bool PythonAvailable() { return std::system("/usr/bin/python3 -c pass >/dev/null 2>&1") == 0; }

// Runs "program" with /usr/bin/python3 and answers what it printed; "ok"
// says whether it ran to the end.
inline std::string RunPython(const std::string& program, bool* ok = nullptr) {
  // The process ID keeps test processes running in parallel apart; calls within one process share
  // the name, so they must not overlap.
  const std::string path = ::testing::TempDir() + "tables_check_" + std::to_string(::getpid()) + ".py";
  {
    // The inner scope closes the file, which flushes the script to disk before the interpreter
    // opens it.
    std::ofstream file(path, std::ios::binary);
    file << program;
  }
  std::string output;
  bool success = false;
  if (FILE* pipe = ::popen(("/usr/bin/python3 " + path).c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    // A script that raises or exits with a nonzero code counts as failed, though what it printed
    // until then is still returned.
    success = ::pclose(pipe) == 0;
  }
  std::remove(path.c_str());
  if (ok != nullptr) *ok = success;
  return output;
}

// A Python string literal of arbitrary bytes.
inline std::string PythonBytes(const std::string& bytes) {
  static const char* hex = "0123456789abcdef";
  std::string out = "b'";
  // Unsigned, so that bytes from 0x80 up give an index of 8 to 15 and not a negative one: 0xAF
  // becomes \xaf.
  for (unsigned char c : bytes) {
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out + "'";
}

// The manager's column list takes the column over; the returned pointer is only borrowed. "fixed"
// switches formatter and user interface together.
inline TDoubleContainerColumn* AddDoubleColumn(TTableManager& manager, const std::string& header,
                                               const std::vector<double>& values, const std::string& unit = {},
                                               bool fixed = false) {
  std::unique_ptr<TColumnFormatter> formatter;
  std::unique_ptr<TColumnUserInterface> ui;
  if (fixed) {
    formatter = std::make_unique<TFixedColumnFormatter>();
    ui = std::make_unique<TFixedColumnUserInterface>();
  } else {
    formatter = std::make_unique<TDefaultColumnFormatter>();
    ui = std::make_unique<TDefaultColumnUserInterface>();
  }
  auto* column =
      manager.ColumnList().Add(std::make_unique<TDoubleContainerColumn>(std::move(formatter), std::move(ui)));
  column->SetHeader(header);
  column->SetDataUnit(unit);
  for (double v : values) column->Add(v);
  return column;
}

inline TStringContainerColumn* AddStringColumn(TTableManager& manager, const std::string& header,
                                               const std::vector<std::string>& values, bool fixed = false) {
  std::unique_ptr<TColumnFormatter> formatter;
  std::unique_ptr<TColumnUserInterface> ui;
  if (fixed) {
    formatter = std::make_unique<TFixedColumnFormatter>();
    ui = std::make_unique<TFixedColumnUserInterface>();
  } else {
    formatter = std::make_unique<TDefaultColumnFormatter>();
    ui = std::make_unique<TDefaultColumnUserInterface>();
  }
  auto* column =
      manager.ColumnList().Add(std::make_unique<TStringContainerColumn>(std::move(formatter), std::move(ui)));
  column->SetHeader(header);
  column->SearchData().SearchDataType = sdtString;
  for (const std::string& v : values) column->Add(v);
  return column;
}

// The built table made ready as a builder leaves it.
inline void FinishTable(TTableManager& manager) {
  manager.CreateColumnMap();
  manager.CalculateExpFactors();
  manager.NotifyTableDataChanged();
}

// Returns a copy; a missing map and an empty one both give an empty vector.
inline std::vector<int> RowMapOf(const TTableManager& manager) {
  const TRowMap* map = manager.GetRowMapLink();
  return map ? std::vector<int>(map->begin(), map->end()) : std::vector<int>{};
}

}  // namespace vrk::tables::testing
