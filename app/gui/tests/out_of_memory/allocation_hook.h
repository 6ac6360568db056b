#pragma once
// The allocation hook of the out-of-memory tests (allocation_hook.cpp
// replaces the global operator new and delete of the test program).

#include <cstddef>

namespace vrk::app::memory_testing {

// Requests at least this large are counted apart (LargeRequests): the
// value buffers of a step's results.
inline constexpr std::size_t kLargeRequest = 16 * 1024;

// The "requests"-th request from now on of at least "minimumSize" bytes
// that this program's own code makes (none of a shared library's) raises
// std::bad_alloc; the hook is disarmed by that.
void ArmAfter(long requests, std::size_t minimumSize = 0);
void Disarm();
// How many requests the hook failed since the program started.
int Failures();
// Every request since the program started that the hook may fail (those
// of this program's own code), and those of kLargeRequest bytes or more.
long Requests();
long LargeRequests();
// Every request since the program started, the shared libraries' too.
long AllRequests();

}  // namespace vrk::app::memory_testing
