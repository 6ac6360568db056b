#pragma once
// A complete text form of a registered catalogue, one line per category and
// per report with every field, for comparing two registrations and for
// checking the compiled tables against their source outside the program.
//
// Category line: "C|<no>|<level>|<parent no or 0>|<name>|<description>|
// <menu text>|<sort>|<main menu 0/1>|<spawner 0/1>".
// Report line: "R|<category no>|<ID>|<menu text>|<description>|<output
// type ordinal>|<contour types, blank-separated>|<scale group>|<sort>|
// <the seven set bit masks P C S N M X T, decimal, blank-separated>|
// <step>|<MPM>|<axisym>|<vector>|<default point kind>|<shortcut>|<geometry
// flags on>|<off>|<read-only>|<view flags on mask>|<off>|<read-only>|
// <alternative ID or 0>". Category numbers are positions in the category
// list plus one.

#include <string>

#include "reports/report_information.h"

namespace vrk::reports {

std::string DumpCatalogue(const TReportInfoManager& manager);

}  // namespace vrk::reports
