// A check program over a synthetic tree, run by the framework's end-to-end
// tests. With SYNTHETIC_HANG set, the tree also holds a case that never ends;
// with SYNTHETIC_TOGETHER=N, a group of N cases that pass only when all N run
// at the same time.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "tasty/tasty.hpp"

namespace {

using namespace std::chrono_literals;

// Each case arrives and waits for the others; after a minute without them it
// fails, telling how many came.
tasty::TestTree together(int n) {
  struct Meeting {
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;
  };
  static Meeting meeting;
  std::vector<tasty::TestTree> cases;
  for (int k = 1; k <= n; ++k) {
    cases.push_back(tasty::testCase("case " + std::to_string(k), [n] {
      std::unique_lock lock(meeting.mutex);
      ++meeting.count;
      meeting.arrived.notify_all();
      meeting.arrived.wait_for(lock, 60s, [n] { return meeting.count >= n; });
      tasty::hunit::assertEqual("cases running at once", n, meeting.count);
    }));
  }
  return tasty::testGroup("together", std::move(cases));
}

tasty::TestTree syntheticTree() {
  std::vector<tasty::TestTree> top;
  top.push_back(tasty::testCase("pass", [] { tasty::hunit::assertEqual("answer", 4, 2 + 2); }));
  top.push_back(tasty::testCase("fail", [] {
    // The report shows the outermost entry, the last one.
    const prelude::CallStack stack = {
        {"helper", {"pkg", "Helper", "synthetic/Helper", 3, 1, 3, 9}},
        {"assertEqual", {"main", "Main", "synthetic/Main", 15, 5, 15, 30}}};
    tasty::hunit::assertEqual("answer", 4, 5, stack);
  }));
  if (std::getenv("SYNTHETIC_HANG") != nullptr) {
    top.push_back(tasty::testCase("hang", [] {
      for (;;) std::this_thread::sleep_for(1h);
    }));
  }
  top.push_back(tasty::testGroup(
      "inner",
      {tasty::testCase("std exception", [] { throw std::runtime_error("boom\nsecond line\n"); }),
       tasty::testCase("unknown", [] { throw 42; }), tasty::testCase("名前 wide", [] {})}));
  top.push_back(tasty::testGroup("empty", {}));
  if (const char* n = std::getenv("SYNTHETIC_TOGETHER")) top.push_back(together(std::atoi(n)));
  top.push_back(tasty::testCase("slow", [] { std::this_thread::sleep_for(30ms); }));
  top.push_back(tasty::testCase("throws late", [] {
    std::this_thread::sleep_for(20ms);
    throw std::logic_error("late");
  }));
  return tasty::testGroup("Synthetic", std::move(top));
}

}  // namespace

int main() {
  tasty::defaultMain(syntheticTree());
}
