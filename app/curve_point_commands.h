#pragma once
// The commands of the project's curve points, the object "CurvePoints"
// (written first: "curveresults CurvePoints (CN_1) (Step_3, Step_4)
// ResultTypes.Soil.Uy"):
//   CurvePoints curveresults(List of CurvePoint, List of steps, ResultType
//       [, Text operation])
// The value of the quantity at each point for each step, from the
// project's curve data (the kernel's curves for points chosen before the
// calculation, the mined results of the saved steps for points chosen in
// this program). A step is a Step object or a step number. Without an
// operation each point gives a values object of the "Results" list, named
// "<quantity code>_<point name>" (made unique), returned in point order;
// with one ("min", "max", "absmax", "sum", "mean") each point gives one
// number, NaN where the point has no value at some step or the operation
// answers nothing. The command's text lists the values objects' names or
// the numbers. Failures raise commands::ECommandsError naming what is
// wrong; nothing is made then.
//   CurvePoints savecurvepointsprecalc
// Writes the points chosen before the calculation into the project's
// ".cps" when they changed (TOutputProjectManager::SaveCurvePointsPreCalc);
// its text "written", "removed" (no such point is left) or "unchanged". A
// failure is shown in the box "Saving CPS" and fails the command.

namespace vrk::app {

void RegisterCurvePointCommands();
void UnregisterCurvePointCommands();

}  // namespace vrk::app
