// Each edition of the module carries its own package identifier:
// "vandrel-0.1.0.0-" and a build identifier of 22 letters and digits.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "vandrel/module.hpp"

namespace {

TEST(PackageId, EachEditionHasItsOwn) {
  const std::regex form("vandrel-0\\.1\\.0\\.0-[0-9A-Za-z]{22}");
  const std::string completed = vandrel::packageId();
  const std::string stubs = VANDREL_STUBS_PACKAGE_ID;
  EXPECT_TRUE(std::regex_match(completed, form)) << completed;
  EXPECT_TRUE(std::regex_match(stubs, form)) << stubs;
  EXPECT_NE(completed, stubs);
}

}  // namespace
