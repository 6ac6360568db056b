#pragma once
// Benchmark settings read from the environment.

#include <cstdlib>

namespace vrk::results {

// The integer in environment variable "name", or "fallback" when it is unset.
inline int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::atoi(text) : fallback;
}

}  // namespace vrk::results
