// What tells two starts of the program apart.

#include "app/single_instance_identity.h"

#include <gtest/gtest.h>

#include <regex>

namespace vrk::app {
namespace {

// Checks two string functions on literal inputs: one turns a folder path into an identity in lower
// case, without separators or outer blanks, and the other turns a program name and such an
// identity into a socket name.
TEST(SingleInstanceIdentity, FolderAsIdentity) {
  const std::pair<std::string, std::string> cases[] = {
      {"/tmp/Gorvan/", "tmpgorvan"},
      {"/tmp/Gorvan", "tmpgorvan"},
      {"C:\\Users\\Ann\\Temp\\", "c:usersanntemp"},
      {"  /Tmp/X Y ", "tmpx y"},
      {"", ""},
  };
  for (const auto& [folder, identity] : cases) EXPECT_EQ(SingleInstanceIdentity(folder), identity) << folder;
}

TEST(SingleInstanceIdentity, SocketNames) {
  const std::string name = SingleInstanceSocketName("Gorvan2DOutput", "tmpgorvan");
  // regex_match has to cover the whole name, so neither input shows up in it as text.
  EXPECT_TRUE(std::regex_match(name, std::regex("gorvan-output-instance-[0-9a-f]{16}"))) << name;
  EXPECT_EQ(name, SingleInstanceSocketName("Gorvan2DOutput", "tmpgorvan"));
  EXPECT_NE(name, SingleInstanceSocketName("Gorvan3DOutput", "tmpgorvan"));
  EXPECT_NE(name, SingleInstanceSocketName("Gorvan2DOutput", "tmpother"));
  // The two parts do not run into each other.
  EXPECT_NE(SingleInstanceSocketName("ab", "c"), SingleInstanceSocketName("a", "bc"));
}

}  // namespace
}  // namespace vrk::app
