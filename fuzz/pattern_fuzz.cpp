// Parses arbitrary text as a test pattern and evaluates what parses against
// a few case paths. A refusal is a PatternError whose column lies in the
// pattern (one past its last character for the end) and is the one its
// message names; an evaluation gives a selection or a PatternEvalError.
// Anything else (another exception, a crash, a sanitizer report) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "prelude/text.hpp"
#include "tasty/pattern.hpp"

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

void checkRefusal(const tasty::PatternError& e, std::string_view text) {
  const std::size_t end = prelude::fromUtf8(text).size() + 1;
  const std::string message = e.what();
  if (e.column() < 1 || e.column() > end) fault("column outside the pattern", message);
  const std::string where = e.column() == end ? " (at the end of the pattern)"
                                              : " (at column " + std::to_string(e.column()) + ")";
  if (!std::string_view(message).ends_with(where)) fault("message names another column", message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::vector<std::string>> paths = {{"Tests", "Unit", "add"},
                                                              {"9"},
                                                              {"Árvore", "-12", ""},
                                                              {" 7 ", "a\tb", "\x01\"\\"},
                                                              {"99999999999999999999", "0"}};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<tasty::Pattern> pattern;
  try {
    pattern = tasty::Pattern::parse(text);
  } catch (const tasty::PatternError& e) {
    checkRefusal(e, text);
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
