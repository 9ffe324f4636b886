// What the parts of the pattern implementation share: the tokens (made by
// pattern_lexer.cpp), the machine's code (made by pattern_parser.cpp from the
// tokens, run by pattern_machine.cpp) and the parse error with its column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prelude/text.hpp"

namespace tasty::patterns {

using prelude::Text;

// Nesting (parentheses, calls, branches of ?:, prefix operators) is limited
// to this many levels, far beyond any pattern a person writes.
constexpr int kMaxDepth = 1000;

// Blanks between the tokens of an expression.
constexpr bool isBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v';
}
constexpr bool isAsciiDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}
constexpr bool isAsciiLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// The text in UTF-8 for a message, its control characters written as the
// platform's text literals write them ("\NUL", "\n"), so that none can cut
// or garble the message.
std::string printable(std::u32string_view text);

// Throws PatternError: `message`, then where: the 1-based column in
// characters, or, with `atEnd`, the end of the pattern (whose column is one
// past the last character).
[[noreturn]] void failAt(std::size_t column, const std::string& message, bool atEnd = false);

// ---------------------------------------------------------------------------
// Tokens.

enum class Tok {
  Number,
  String,
  Literal,  // /.../
  Name,
  LParen,
  RParen,
  Comma,
  Dollar,
  Not,
  Minus,
  Plus,
  Tilde,
  NotTilde,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  Equal,
  NotEqual,
  And,
  Or,
  Question,
  Colon,
  End,
};

struct Token {
  Tok kind;
  std::size_t column;  // 1-based, in characters
  std::int64_t number = 0;
  Text text;                    // of String and Literal
  std::string name;             // of Name
  std::u32string_view written;  // in the pattern
};

// The token as messages show it: quoted as written, or "the end of the pattern".
std::string spelling(const Token& token);

// The tokens of an expression, ended by Tok::End. Throws PatternError.
std::vector<Token> tokenize(const Text& pattern);

// ---------------------------------------------------------------------------
// The machine's code.

enum class Op {
  Number,       // push number
  String,       // push text
  Whole,        // push $0
  Nf,           // push NF
  Field,        // pop an index, push that field
  Negate,       // pop a number, push its negation
  Not,          // pop a value, push 1 when it is false, else 0
  Add,          // pop two numbers, push the sum
  Subtract,     // pop two numbers, push the difference
  Concat,       // pop two values, push their texts joined
  Compare,      // pop two values, push 1 or 0 (relation in `relation`)
  And,          // pop two values, push 1 when both are true, else 0
  Or,           // pop two values, push 1 when either is true, else 0
  Contains,     // pop a value, push whether its text contains `text` (negated when `negate`)
  Length,       // pop a value, push the length of its text
  Upper,        // pop a value, push its text in capitals
  Lower,        // pop a value, push its text in small letters
  Match,        // pop a value, push the position of `text` in it, or 0
  Substr2,      // pop text and start, push the rest from start
  Substr3,      // pop text, start and count, push the piece
  JumpIfFalse,  // pop a value; jump to `target` when it is false
  Jump,         // jump to `target`
};

enum class Relation { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

struct Instruction {
  explicit Instruction(Op op_, std::int64_t number_ = 0) : op(op_), number(number_) {}
  Instruction(Op op_, Text text_) : op(op_), text(std::move(text_)) {}

  Op op;
  std::int64_t number = 0;
  Text text;
  Relation relation = Relation::Equal;
  bool negate = false;
  std::size_t target = 0;
};

// The code of an expression. Throws PatternError.
std::vector<Instruction> compile(std::vector<Token> tokens);

// Runs the code against a path (groups, then the case's name; UTF-8) and
// gives the truth of its value. Throws PatternEvalError.
bool run(const std::vector<Instruction>& code, const std::vector<std::string>& path);

}  // namespace tasty::patterns
