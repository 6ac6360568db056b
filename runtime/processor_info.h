#pragma once
// The machine's processor counts, measured when the runtime unit
// initialises (and again whenever a hidden-toggle query is installed, see
// hidden_toggle_query.h), then only read.
//
// Logical processors: the number this process may run on (its processor
// affinity), else the number the operating system reports online.
// Physical processors: cores per package from the processor's
// identification instruction ("GenuineIntel" with leaf 4: bits 26-31 of
// EAX plus one; "AuthenticAMD" with leaf 0x80000008: bits 0-7 of ECX plus
// one; otherwise 1), at most the logical count. The hidden toggles
// "PRETEND_<i>_CPUS" (the first set one for i = 1 to 64) set both counts to
// i, and "PRETEND_HYPERTHREADING" then makes the logical count twice the
// physical one.

namespace vrk::runtime {

// The processors this process may run on now, measured on each call
// (toggles do not apply).
int UsableProcessorCount();

int LogicalProcessorCount();
int PhysicalProcessorCount();

// Measures the counts again and applies the toggles.
void MeasureProcessorCounts();

}  // namespace vrk::runtime
