#pragma once
// The six phase-state icons, indexed by TPhaseData::CalcStatus: 0 not
// calculated, 1 marked for calculation, 2 failed, 3 calculated, 4
// calculated with warnings, 5 calculating. Drawn once, 16 x 16.

#include <QIcon>
#include <QPixmap>

namespace vrk::app {

inline constexpr int kPhaseCalculationImageCount = 6;

// The icon of a state; an empty icon for an index outside 0..5.
QIcon PhaseCalculationIcon(int calcStatus);
QPixmap PhaseCalculationPixmap(int calcStatus);

}  // namespace vrk::app
