// Test patterns: the selection given with --pattern.
//
// A pattern made only of letters, digits, ".", "_", "-" and spaces (not tabs
// or line breaks) selects the cases whose full name (the parts of their path
// joined with ".") contains it. The empty pattern is such a pattern and so
// selects every case; so are `NF`, `length` and `- 3 1`, which look for those
// texts. Letters and digits of any script count.
//
// Anything else is an expression of a small awk-like language, evaluated
// against a case's path: $0 is the joined path, $1 the outermost group, $NF
// the case's name, NF the number of parts. See pattern_lexer.cpp for the
// tokens, pattern_parser.cpp for the grammar and pattern_machine.cpp for the
// rules of values.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tasty {

// A pattern that does not parse. what() says what is wrong and where;
// column() is where, 1-based in characters, one past the last character
// when the fault is at the end of the pattern.
class PatternError : public std::runtime_error {
 public:
  PatternError(const std::string& what, std::size_t column)
      : std::runtime_error(what), column_(column) {}

  std::size_t column() const noexcept { return column_; }

 private:
  std::size_t column_;
};

// A pattern that parses but cannot be evaluated against some path (a text
// that is not a number used in arithmetic, a negative field index).
class PatternEvalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A parsed pattern. Immutable: copies share the parsed form, and matches()
// may be called from many threads at once.
class Pattern {
 public:
  // Throws PatternError.
  static Pattern parse(std::string_view text);

  // path: the groups, outermost first, then the case's name (UTF-8).
  // Throws PatternEvalError.
  bool matches(const std::vector<std::string>& path) const;

  struct Program;

 private:
  explicit Pattern(std::shared_ptr<const Program> program) : program_(std::move(program)) {}

  std::shared_ptr<const Program> program_;
};

}  // namespace tasty
