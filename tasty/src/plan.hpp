// The selected cases of a tree in tree order, with the groups above them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tasty/tree.hpp"

namespace tasty {

class Pattern;

namespace detail {

struct Plan {
  static constexpr std::size_t none = static_cast<std::size_t>(-1);

  struct Group {
    std::string name;
    std::size_t level;
    std::size_t parent;  // none for the root
  };
  struct Case {
    TestTree tree;
    std::size_t level;
    std::size_t group;  // the innermost group, none for a tree that is one case
  };

  std::vector<Group> groups;  // every group of the tree, selected cases or not
  std::vector<Case> cases;    // the selected cases

  // The names from the outermost group down to the case.
  std::vector<std::string> path(const Case& c) const;
};

// Walks the tree; a case is selected when there is no pattern or it matches
// the case's path. A pattern that cannot be evaluated throws PatternEvalError.
Plan selectCases(const TestTree& tree, const Pattern* pattern);

// The number of terminal columns the UTF-8 text takes.
std::size_t displayWidth(std::string_view utf8);

// Whether some thread was left running (a timed-out case, or a run stopped
// early); the process must then end without waiting for it.
bool threadsLeftBehind();
void noteThreadsLeftBehind();

}  // namespace detail
}  // namespace tasty
