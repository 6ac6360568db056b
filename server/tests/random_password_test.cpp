// The server's random password: 24 characters of the URL-safe alphabet,
// every one of the 64 characters about equally often, never the same twice.

#include "server/random_password.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace vrk::server::testing {
namespace {

TEST(RandomServerPassword, TwentyFourUnbiasedCharactersNeverTheSameTwice) {
  constexpr int kCount = 4000;
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::set<std::string> seen;
  std::map<char, int> counts;
  for (int i = 0; i < kCount; ++i) {
    const std::string password = MakeRandomServerPassword();
    ASSERT_EQ(password.size(), kRandomPasswordLength);
    for (char c : password) {
      ASSERT_NE(alphabet.find(c), std::string::npos) << password;
      ++counts[c];
    }
    EXPECT_TRUE(seen.insert(password).second) << password;
  }
  // 96 000 characters, 1500 expected of each; a standard deviation is about
  // 38, so 1300 to 1700 holds unless the choice is skewed.
  ASSERT_EQ(counts.size(), 64u);
  for (const auto& [c, n] : counts) {
    EXPECT_GT(n, 1300) << c;
    EXPECT_LT(n, 1700) << c;
  }
}

}  // namespace
}  // namespace vrk::server::testing
