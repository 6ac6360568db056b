// The file names the save dialogs propose: one rule for the titles of
// views, charts and tables, whatever the road.

#include <gtest/gtest.h>

#include <string>

#include "reports/proposed_file_name.h"

namespace vrk::reports {
namespace {

TEST(ProposedFileName, TitlesOfEveryRoadBecomeTheSameKindOfName) {
  const struct {
    const char* Title;
    const char* Extension;
    const char* Expected;
  } cases[] = {
      // A plot view's description (Ctrl+E, Ctrl+P): the step's "(1/2)"
      // keeps its parts apart, the magnitude's bars go.
      {"Calculation results, Footing load [Phase_2] (1/2), Total displacements |u|", ".PNG",
       "Calculation results, Footing load [Phase_2] (1-2), Total displacements u.PNG"},
      // A table's title (its printout).
      {"footing2d - Calculation results, Initial phase [InitialPhase] (0/0), Table of total displacements", ".pdf",
       "footing2d - Calculation results, Initial phase [InitialPhase] (0-0), Table of total displacements.pdf"},
      // Caption mark-up: the markers go, the letters and sub/superscript
      // signs stay; letters beyond ASCII stay.
      {"Cartesian effective stress @s#'_yy#", ".svg", "Cartesian effective stress s'_yy.svg"},
      {"\u03C3'1 in kN/m\u00B2", ".svg", "\u03C3'1 in kN-m\u00B2.svg"},
      // What no desktop's file name holds, and no folder.
      {"a:b*c?d\"e<f>g|h\\i\tj\x7f", ".pdf", "abcdefgh-ij.pdf"},
      {"../../etc/passwd", "", "-..-etc-passwd"},
      // Blanks run together; blanks and dots at the ends go.
      {"  Cross   section  A-A*  ", ".PNG", "Cross section A-A.PNG"},
      {"Title...", ".pdf", "Title.pdf"},
      // Nothing left.
      {"", ".PNG", "Untitled.PNG"},
      {" |#@| ", ".pdf", "Untitled.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Title);
    const std::string name = ProposedFileName(c.Title, c.Extension);
    EXPECT_EQ(name, c.Expected);
    EXPECT_EQ(ProposedFileName(name), name) << "the rule leaves its own names alone";
  }
}

}  // namespace
}  // namespace vrk::reports
