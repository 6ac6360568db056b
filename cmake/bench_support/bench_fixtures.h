#pragma once
// Fixtures a benchmark program builds once and shares between its cases
// (a generated project, its data model, its scratch folder).
//
// A fixture held in a function-local static would be destroyed after
// main() returns, when the library's unit has been finalised already: its
// destructor then runs library code after the library shut down (it has
// hung and crashed that way), and a program that ends abnormally leaves its
// scratch folder behind. A fixture kept here is destroyed instead by
// ReleaseFixtures(), which the generated benchmark main calls after the run
// and before it finalises the unit; fixtures go in the reverse order of
// their creation. Single-threaded use (fixtures are made on the benchmark
// thread).

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vrk::bench {

inline std::vector<std::function<void()>>& FixtureReleasers() {
  static std::vector<std::function<void()>> releasers;
  return releasers;
}

// Takes "fixture" until ReleaseFixtures(); the pointer stays valid until
// then.
template <class T>
T* KeepFixture(std::unique_ptr<T> fixture) {
  T* kept = fixture.release();
  FixtureReleasers().push_back([kept] { delete kept; });
  return kept;
}

// Destroys every kept fixture, the newest first.
inline void ReleaseFixtures() {
  std::vector<std::function<void()>>& releasers = FixtureReleasers();
  while (!releasers.empty()) {
    std::function<void()> release = std::move(releasers.back());
    releasers.pop_back();
    release();
  }
}

}  // namespace vrk::bench
