/*
 * Flattens a test tree into its groups and the cases a pattern selects, and measures text in
 * terminal columns. Groups name their parent by index, so path can climb from a case to the root
 * while selectCases is still filling the plan. The thread flag, once set, stays set.
 */
#include "plan.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <atomic>

#include "tasty/pattern.hpp"

namespace tasty::detail {

namespace {

std::atomic<bool> leftBehind{false};

}  // namespace

bool threadsLeftBehind() {
  return leftBehind.load();
}
void noteThreadsLeftBehind() {
  leftBehind.store(true);
}

std::vector<std::string> Plan::path(const Case& c) const {
  std::vector<std::string> parts;
  for (std::size_t g = c.group; g != none; g = groups[g].parent) parts.push_back(groups[g].name);
  std::reverse(parts.begin(), parts.end());
  parts.push_back(c.tree.name());
  return parts;
}

Plan selectCases(const TestTree& tree, const Pattern* pattern) {
  Plan plan;
  struct Pending {
    const TestTree* tree;
    std::size_t group;  // the group that holds it
    std::size_t level;
  };
  std::vector<Pending> stack{{&tree, Plan::none, 0}};
  while (!stack.empty()) {
    // A copy, since the pop below would leave a reference dangling.
    const Pending item = stack.back();
    stack.pop_back();
    if (item.tree->isGroup()) {
      const std::size_t self = plan.groups.size();
      plan.groups.push_back({item.tree->name(), item.level, item.group});
      const auto& members = item.tree->children();
      // Pushed last to first so that they pop in tree order: for a, b, c, a's whole subtree comes
      // out before b.
      for (auto it = members.rbegin(); it != members.rend(); ++it) {
        stack.push_back({&*it, self, item.level + 1});
      }
      continue;
    }
    Plan::Case c{*item.tree, item.level, item.group};
    if (pattern == nullptr || pattern->matches(plan.path(c))) plan.cases.push_back(std::move(c));
  }
  return plan;
}

std::size_t displayWidth(std::string_view utf8) {
  auto* p = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
  auto left = static_cast<utf8proc_ssize_t>(utf8.size());
  std::size_t width = 0;
  while (left > 0) {
    utf8proc_int32_t c = 0;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &c);
    if (n <= 0) {  // a malformed byte stands for one replacement character
      n = 1;
      c = 0xFFFD;
    }
    const int w = utf8proc_charwidth(c);
    // Combining marks have width 0, so an e followed by U+0301 adds 1 in all.
    if (w > 0) width += static_cast<std::size_t>(w);
    p += n;
    left -= n;
  }
  return width;
}

}  // namespace tasty::detail
