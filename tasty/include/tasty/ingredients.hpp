// Entry points: the ingredients that may take over a run, and defaultMain.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tasty/options.hpp"
#include "tasty/tree.hpp"

namespace tasty {

// A way to run the tree: given the options, it either declines (nothing) or
// does its work and tells whether every selected case passed.
struct Ingredient {
  std::string name;
  std::function<std::optional<bool>(const Options&, const TestTree&)> run;
};

// Prints the full names of the selected cases when the options ask for a
// listing; declines otherwise.
Ingredient listingTests();

// Runs the selected cases and writes the console report; never declines.
Ingredient consoleTestReporter();

// The listing, then the console reporter.
inline const std::vector<Ingredient> defaultIngredients = {listingTests(), consoleTestReporter()};

// Reads the options from argv and the TASTY_ variables, lets the first
// ingredient that accepts them run, and ends the process: status 0 when every
// selected case passed, 1 otherwise or on a bad option.
[[noreturn]] void defaultMainWithIngredients(const std::vector<Ingredient>& ingredients,
                                             const TestTree& tree, int argc, char** argv);

// defaultMainWithIngredients with defaultIngredients.
[[noreturn]] void defaultMain(const TestTree& tree, int argc, char** argv);

// The same with the process's own command line (read from /proc/self/cmdline).
[[noreturn]] void defaultMain(const TestTree& tree);

}  // namespace tasty
