// Parses arbitrary text as a test pattern and evaluates what parses against
// a few paths: only PatternError and PatternEvalError may come out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tasty/pattern.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::vector<std::string>> paths = {
      {"Tests", "Unit", "add"}, {"9"}, {"Árvore", "-12", ""}};
  std::optional<tasty::Pattern> pattern;
  try {
    pattern = tasty::Pattern::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const tasty::PatternError&) {
    return 0;
  }
  for (const auto& path : paths) {
    try {
      pattern->matches(path);
    } catch (const tasty::PatternEvalError&) {
    }
  }
  return 0;
}
