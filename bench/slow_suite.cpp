// A check program of 16 cases of 100 ms each, for the start-up benchmark: on
// 8 threads it takes two rounds, 200 ms, when the workers start in time.
#include <chrono>
#include <string>
#include <thread>

#include "tasty/tasty.hpp"

int main(int argc, char** argv) {
  std::vector<tasty::TestTree> cases;
  for (int i = 1; i <= 16; ++i) {
    cases.push_back(tasty::testCase("case " + std::to_string(i), [] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }));
  }
  tasty::defaultMain(tasty::testGroup("slow", std::move(cases)), argc, argv);
}
