#include "tasty/tree.hpp"

#include <utility>

namespace tasty {

// Destroys nested groups with an explicit stack instead of one nested
// destructor call per level: every uniquely owned member is moved to the
// stack before its group goes, so each node dies with no members of its own.
// Members that other trees still hold are left to them.
TestTree::Node::~Node() {
  if (children.empty()) return;
  std::vector<std::shared_ptr<const Node>> pending;
  auto release = [&pending](std::vector<TestTree>& members) {
    for (TestTree& member : members) {
      if (member.node_ && member.node_.use_count() == 1) pending.push_back(std::move(member.node_));
    }
  };
  release(children);
  while (!pending.empty()) {
    std::shared_ptr<const Node> node = std::move(pending.back());
    pending.pop_back();
    // Owned by `node` alone, and created non-const.
    release(const_cast<Node&>(*node).children);
  }
}

TestTree testGroup(std::string name, std::vector<TestTree> children) {
  return TestTree(std::make_shared<const TestTree::Node>(true, std::move(name), std::move(children),
                                                         std::function<void()>{}));
}

TestTree testCase(std::string name, std::function<void()> body) {
  return TestTree(std::make_shared<const TestTree::Node>(false, std::move(name),
                                                         std::vector<TestTree>{}, std::move(body)));
}

}  // namespace tasty
