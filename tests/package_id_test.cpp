// Each edition of the module carries its own package identifier:
// "vandrel-0.1.0.0-" and a build identifier of 22 letters and digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "vandrel/module.hpp"

namespace {

bool wellFormed(std::string_view id) {
  constexpr std::string_view prefix = "vandrel-0.1.0.0-";
  if (!id.starts_with(prefix)) return false;
  std::string_view build = id.substr(prefix.size());
  return build.size() == 22 &&
         std::all_of(build.begin(), build.end(), [](unsigned char c) { return std::isalnum(c); });
}

TEST(PackageId, EachEditionHasItsOwn) {
  const std::string completed = vandrel::packageId();
  const std::string stubs = VANDREL_STUBS_PACKAGE_ID;
  EXPECT_TRUE(wellFormed(completed)) << completed;
  EXPECT_TRUE(wellFormed(stubs)) << stubs;
  EXPECT_NE(completed, stubs);
}

}  // namespace
