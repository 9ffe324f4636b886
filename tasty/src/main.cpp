#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "output.hpp"
#include "plan.hpp"
#include "tasty/ingredients.hpp"
#include "tasty/pattern.hpp"

namespace tasty {

namespace {

// Ends the process once the output is out. Threads left running (timed-out
// cases) must not see the process's static objects destroyed under them, so
// then it ends at once.
[[noreturn]] void finish(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  if (detail::threadsLeftBehind()) std::_Exit(status);
  std::exit(status);
}

[[noreturn]] void failWith(const std::string& program, const std::exception& e) {
  detail::writeError(program + ": " + e.what() + "\n");
  finish(1);
}

}  // namespace

void defaultMainWithIngredients(const std::vector<Ingredient>& ingredients, const TestTree& tree,
                                int argc, char** argv) {
  // A reader that has gone away is a write error to report, not a reason to die.
  std::signal(SIGPIPE, SIG_IGN);
  auto parsed = parseOptions(argc, argv, processEnvironment);
  const auto* exit = std::get_if<OptionsExit>(&parsed);
  const std::string& program = exit ? exit->programName : std::get<Options>(parsed).programName;
  try {
    if (exit) {
      detail::writeOutput(exit->out);
      detail::writeError(exit->err);
      finish(exit->status);
    }
    const Options& options = std::get<Options>(parsed);
    for (const Ingredient& ingredient : ingredients) {
      if (const auto passed = ingredient.run(options, tree)) finish(*passed ? 0 : 1);
    }
  } catch (const PatternEvalError& e) {
    failWith(program, e);
  } catch (const detail::OutputError& e) {
    failWith(program, e);
  }
  detail::writeError(program + ": no ingredient accepted the options\n");
  finish(1);
}

void defaultMain(const TestTree& tree, int argc, char** argv) {
  defaultMainWithIngredients(defaultIngredients, tree, argc, argv);
}

void defaultMain(const TestTree& tree) {
  // The arguments, each ended by a NUL byte.
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> args;
  for (std::size_t from = 0; from < all.size();) {
    const std::size_t end = all.find('\0', from);
    const std::size_t to = end == std::string::npos ? all.size() : end;
    args.push_back(all.substr(from, to - from));
    from = to + 1;
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  defaultMain(tree, static_cast<int>(args.size()), argv.data());
}

}  // namespace tasty
