#pragma once
// Keeps the memory of freed large arrays in the process for the next use.
//
// A step's result arrays (megabytes to tens of megabytes each) are freed and
// made again at every step change, and the derivations make and free large
// work arrays. Handed back to the kernel, each comes back as fresh pages the
// kernel zeroes on first touch, one page fault per 4 KB, which costs more
// than the computation that fills them. With this setting the C library
// serves arrays up to its largest heap size from the heap and keeps up to
// a few hundred megabytes of freed heap for the next request, in two heaps
// that all threads share.
//
// Call once at start-up, before other threads allocate. Without the GNU C
// library it does nothing. Answers whether the settings took effect.

namespace vrk::runtime {

bool KeepFreedMemoryForReuse();

// Gives the pages of freed heap back to the system, in every arena of the
// C library (what the setting above keeps, and the gaps freed between live
// blocks), so that memory a finished piece of work freed does not stay
// counted as the program's. Called where a large piece of work ends and
// the next cannot be foreseen: after a step change, after an opened
// project, after a picture drawn off screen. Without the GNU C library it
// does nothing. Answers whether memory went back.
bool ReturnFreedMemory();

}  // namespace vrk::runtime
