#pragma once
// Whether the derivations of a step (the smoothing walk, the principal
// stresses) take their four-doubles-wide paths. The build targets the
// baseline x86-64 processor; the wide paths are compiled for processors with
// AVX2 (never with fused multiply-adds, so every lane has the bits of the
// two-wide path) and taken only where the processor reports it.

namespace vrk::results {

enum class TLaneChoice {
  // The wide paths where the processor has AVX2 (what the program runs).
  Processor,
  // The two-wide paths everywhere.
  Two,
};

// True where the wide paths can run on this processor.
bool ProcessorHasWideLanes();

// True when the derivations take their wide paths now.
bool WideLanesChosen();

// Chooses the paths for what follows (the tests compare both on one input);
// returns the previous choice.
TLaneChoice ChooseLanes(TLaneChoice choice);

}  // namespace vrk::results
