// The check tree: named groups of trees and named cases. A tree is immutable
// once built; copies share their nodes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tasty {

class TestTree {
 public:
  bool isGroup() const { return node_->group; }
  // The group's title or the case's name, UTF-8.
  const std::string& name() const { return node_->name; }
  // A group's members in order; empty for a case.
  const std::vector<TestTree>& children() const { return node_->children; }
  // A case's body; empty for a group.
  const std::function<void()>& body() const { return node_->body; }

 private:
  struct Node {
    Node(bool g, std::string n, std::vector<TestTree> c, std::function<void()> b)
        : group(g), name(std::move(n)), children(std::move(c)), body(std::move(b)) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    bool group;
    std::string name;
    std::vector<TestTree> children;
    std::function<void()> body;
  };

  explicit TestTree(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

  std::shared_ptr<const Node> node_;

  friend TestTree testGroup(std::string name, std::vector<TestTree> children);
  friend TestTree testCase(std::string name, std::function<void()> body);
};

TestTree testGroup(std::string name, std::vector<TestTree> children);
TestTree testCase(std::string name, std::function<void()> body);

}  // namespace tasty
