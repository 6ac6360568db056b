/*
 * Measures how many processors the program should count on and keeps the two results in atomics,
 * which the getters read without a lock. MeasureProcessorCounts combines the affinity count with
 * the package's core count and then applies the toggles. Until it has run, both getters return 1.
 */
#include "runtime/processor_info.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "runtime/hidden_toggle_query.h"

namespace vrk::runtime {

namespace {

std::atomic<int> Logical{1};
std::atomic<int> Physical{1};

}  // namespace

int UsableProcessorCount() {
  // The processors this process may run on (taskset, a container's cpuset),
  // not every one the machine has online: more threads than these only
  // take turns on the same cores.
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (::sched_getaffinity(0, sizeof(mask), &mask) == 0) {
    const int count = CPU_COUNT(&mask);
    if (count > 0) return count;
  }
  // Reached when the affinity cannot be read, for instance when the kernel's mask is larger than
  // cpu_set_t.
  const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<int>(count) : 1;
}

namespace {

int CoresPerPackage() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx)) return 1;
  const unsigned int maxLeaf = eax;
  char vendor[13];
  // The vendor text is spread over EBX, EDX and ECX in that order: "Genu", "ineI", "ntel".
  std::memcpy(vendor, &ebx, 4);
  std::memcpy(vendor + 4, &edx, 4);
  std::memcpy(vendor + 8, &ecx, 4);
  vendor[12] = 0;
  if (std::strcmp(vendor, "GenuineIntel") == 0 && maxLeaf >= 4) {
    __cpuid_count(4, 0, eax, ebx, ecx, edx);
    // The field holds the count less one: 7 stands for 8 cores.
    return static_cast<int>((eax >> 26) & 0x3f) + 1;
  }
  if (std::strcmp(vendor, "AuthenticAMD") == 0) {
    if (__get_cpuid(0x80000000u, &eax, &ebx, &ecx, &edx) && eax >= 0x80000008u) {
      __cpuid(0x80000008u, eax, ebx, ecx, edx);
      return static_cast<int>(ecx & 0xff) + 1;
    }
  }
#endif
  return 1;
}

}  // namespace

int LogicalProcessorCount() { return Logical.load(std::memory_order_relaxed); }
int PhysicalProcessorCount() { return Physical.load(std::memory_order_relaxed); }

void MeasureProcessorCounts() {
  int logical = UsableProcessorCount();
  int physical = CoresPerPackage();
  if (physical > logical) physical = logical;
  for (int i = 1; i <= 64; ++i) {
    if (IsHiddenToggleOn("PRETEND_" + std::to_string(i) + "_CPUS")) {
      logical = i;
      physical = i;
      break;
    }
  }
  // Comes after the loop so that it builds on a pretended count: with "PRETEND_4_CPUS" also set,
  // physical is 4 and logical 8.
  if (IsHiddenToggleOn("PRETEND_HYPERTHREADING")) logical = 2 * physical;
  Logical.store(logical);
  Physical.store(physical);
}

}  // namespace vrk::runtime
