// Test patterns: plain patterns, and the entry to the expression parser
// (pattern_lexer.cpp, pattern_parser.cpp) and machine (pattern_machine.cpp).
#include "tasty/pattern.hpp"

#include <optional>
#include <utility>

#include <utf8proc.h>

#include "pattern_impl.hpp"
#include "prelude/show.hpp"
#include "prelude/text.hpp"

namespace tasty {

using prelude::Text;

namespace patterns {

std::string printable(std::u32string_view text) {
  Text out;
  for (const char32_t c : text) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      Text shown;
      prelude::showText(std::u32string_view(&c, 1), shown);
      out.append(shown, 1, shown.size() - 2);  // without the quotes
    } else {
      out.push_back(c);
    }
  }
  return prelude::toUtf8(out);
}

void failAt(std::size_t column, const std::string& message, bool atEnd) {
  if (atEnd) throw PatternError(message + " (at the end of the pattern)", column);
  throw PatternError(message + " (at column " + std::to_string(column) + ")", column);
}

}  // namespace patterns

namespace {

// Letters and digits of any script count for plain patterns, so that a case
// named in any language can be selected by a word of its name.
bool isLetterOrDigit(char32_t c) {
  if (c < 0x80) return patterns::isAsciiLetter(c) || patterns::isAsciiDigit(c);
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

// Only the space character is a blank here: a tab or a line break makes the
// pattern an expression.
bool isPlain(const Text& text) {
  for (char32_t c : text) {
    if (!(isLetterOrDigit(c) || c == U'.' || c == U'_' || c == U'-' || c == U' ')) return false;
  }
  return true;
}

}  // namespace

struct Pattern::Program {
  // A plain pattern: the text to look for in $0. Otherwise the code.
  std::optional<Text> plain;
  std::vector<patterns::Instruction> code;
};

Pattern Pattern::parse(std::string_view text) {
  auto program = std::make_shared<Program>();
  Text decoded = prelude::fromUtf8(text);
  if (isPlain(decoded)) {
    program->plain = std::move(decoded);
  } else {
    program->code = patterns::compile(patterns::tokenize(decoded));
  }
  return Pattern(std::move(program));
}

bool Pattern::matches(const std::vector<std::string>& path) const {
  if (!program_->plain) return patterns::run(program_->code, path);
  Text whole;  // $0
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) whole.push_back(U'.');
    whole += prelude::fromUtf8(path[i]);
  }
  return whole.find(*program_->plain) != Text::npos;
}

}  // namespace tasty
