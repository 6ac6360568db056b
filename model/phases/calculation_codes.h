#pragma once
// Display texts of the calculation kernel's codes of a phase: calculation
// type, load input and pore-pressure codes share one numbering (0-16
// calculation types, 100-105 control settings, 200-213 load inputs,
// 300-303 drainage types, 400 gravity, 500 material-point static).

#include <string>

namespace vrk::model {

// The translated display text of "code" ("Plastic", "K0 procedure" for 7,
// "Staged construction" for 201, ...); the translated "N/A" for a code the
// kernel does not use.
std::string CalculationCodeToText(int code);

}  // namespace vrk::model
