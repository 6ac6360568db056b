/* A library with thread-local data, loaded at run time by the leak-check
   test (runtime/tests/leak_check_at_exit_test.cpp): the C library gives each
   thread that first uses the array a heap block of its own. */
#include <stddef.h>
#include <stdlib.h>

static __thread void* probe_slots[3];

/* The size of the thread's block: the array's. */
size_t vrk_tls_probe_block_size(void) { return sizeof probe_slots; }

/* Makes the calling thread's block and keeps a fresh heap block of 100 bytes
   in it, reachable only from there; answers the thread's array. */
void* vrk_tls_probe_touch(void) {
  probe_slots[1] = malloc(100);
  return probe_slots;
}
