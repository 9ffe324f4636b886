// Test patterns: a parser that compiles an expression to code for a small
// stack machine, and the machine.
//
// Grammar, weakest binding first:
//
//   ternary  := or [ "?" ternary ":" ternary ]           (right-associative)
//   or       := and { "||" and }
//   and      := match { "&&" match }
//   match    := compare { ("~" | "!~") LIT }              (LIT is /.../)
//   compare  := concat [ relop concat ]                   (not chained)
//   concat   := additive { additive' }
//   additive := unary { ("+" | "-") unary }
//   unary    := ("!" | "-") unary | field
//   field    := "$" fieldarg | primary
//   fieldarg := ("!" | "-") fieldarg | field
//   primary  := "(" ternary ")" | NUMBER | STRING | LIT | "NF"
//             | "length" "(" [ ternary ] ")" | "toupper" "(" ternary ")"
//             | "tolower" "(" ternary ")" | "match" "(" ternary "," LIT ")"
//             | "substr" "(" ternary "," ternary [ "," ternary ] ")"
//
// Concatenation is juxtaposition, so a "-" after an operand is always binary
// minus: `$1 -1` subtracts. additive' is an additive that starts with an
// operand, never with "-" or "+"; and a concatenation may not start with a
// prefix "-" either, because `- 3 1` reads equally well as -(3 1) and (-3) 1.
// Such a pattern is refused; `(-3) 1` says what is meant. `$` binds tighter
// than binary operators: `$NF-1` is ($NF) - 1, `$(NF-1)` the field before the
// last.
//
// Values are whole numbers (64-bit, arithmetic wraps), texts, or fields. A
// field is the text of a part of the path; a field that looks like a whole
// number (blanks, an optional sign, digits, blanks) compares as a number. A
// field beyond NF reads as the empty text, counts as 0 in arithmetic and as
// true. Comparisons are numeric when both sides are numbers or number-like
// fields, otherwise text against text, character by character. A value is
// false when it is the number 0 or the empty text (a field included), true
// otherwise. Texts that look like whole numbers may be used in arithmetic;
// any other text there is an evaluation error.
//
// `~`, `!~`, `/lit/` and match() look for a substring, case-sensitively.
// Characters are Unicode code points: length(), match() and substr() count
// them. toupper() and tolower() change ASCII letters only.
//
// Neither the parser nor the machine recurses: both keep their stacks on the
// heap. Nesting (parentheses, calls, branches of ?:, prefix operators) is
// still limited to kMaxDepth levels, far beyond any pattern a person writes.
#include "tasty/pattern.hpp"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

#include <utf8proc.h>

#include "prelude/arith.hpp"
#include "prelude/text.hpp"

namespace tasty {

using prelude::Text;

namespace {

constexpr int kMaxDepth = 1000;
constexpr std::string_view kMaxDepthText = "1000";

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
  Contains,     // pop a value, push whether its text contains `text` (negated when `negate`)
  Length,       // pop a value, push the length of its text
  Upper,        // pop a value, push its text in ASCII capitals
  Lower,        // pop a value, push its text in ASCII small letters
  Match,        // pop a value, push the position of `text` in it, or 0
  Substr2,      // pop text and start, push the rest from start
  Substr3,      // pop text, start and count, push the piece
  JumpIfFalse,  // pop a value; jump to `target` when it is false
  JumpIfTrue,   // pop a value; jump to `target` when it is true
  Jump,         // jump to `target`
  Truth,        // pop a value, push 1 when it is true, else 0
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

}  // namespace

struct Pattern::Program {
  // A plain pattern: the text to look for in $0. Otherwise the code.
  std::optional<Text> plain;
  std::vector<Instruction> code;
};

namespace {

// ---------------------------------------------------------------------------
// Characters.

bool isBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v';
}
bool isAsciiDigit(char32_t c) {
  return c >= U'0' && c <= U'9';
}
bool isAsciiLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Letters and digits of any script count for plain patterns, so that a case
// named in any language can be selected by a word of its name.
bool isLetterOrDigit(char32_t c) {
  if (c < 0x80) return isAsciiLetter(c) || isAsciiDigit(c);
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

bool isPlain(const Text& text) {
  for (char32_t c : text) {
    if (!(isLetterOrDigit(c) || c == U'.' || c == U'_' || c == U'-' || isBlank(c))) return false;
  }
  return true;
}

std::string quoted(const Text& text) {
  return "\"" + prelude::toUtf8(text) + "\"";
}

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
  Text text;
  std::string name;
  std::string spelling;  // as written, for messages
};

[[noreturn]] void failAt(std::size_t column, const std::string& message) {
  throw PatternError(message + " (at column " + std::to_string(column) + ")");
}

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  std::vector<Token> tokens() {
    std::vector<Token> out;
    for (;;) {
      while (pos_ < text_.size() && isBlank(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      if (pos_ == text_.size()) {
        out.push_back(Token{Tok::End, column(pos_), 0, {}, {}, "the end of the pattern"});
        return out;
      }
      out.push_back(next());
    }
  }

 private:
  // Offsets only grow, so the count goes on from the last one.
  std::size_t column(std::size_t offset) {
    for (; counted_ < offset; ++counted_) {
      if ((static_cast<unsigned char>(text_[counted_]) & 0xC0) != 0x80) ++column_;
    }
    return column_;
  }

  char peek(std::size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }

  Token make(Tok kind, std::size_t start) {
    std::string spelling(1, '\'');
    spelling.append(text_.substr(start, pos_ - start)).push_back('\'');
    return Token{kind, column(start), 0, {}, {}, std::move(spelling)};
  }

  Token next() {
    const std::size_t start = pos_;
    const char c = text_[pos_];
    if (isAsciiDigit(static_cast<unsigned char>(c))) return number(start);
    if (isAsciiLetter(static_cast<unsigned char>(c)) || c == '_') return name(start);
    if (c == '"') return string(start);
    if (c == '/') return literal(start);
    struct Symbol {
      const char* spelling;
      Tok kind;
    };
    static constexpr Symbol symbols[] = {
        {"!=", Tok::NotEqual},     {"!~", Tok::NotTilde}, {"<=", Tok::LessEqual},
        {">=", Tok::GreaterEqual}, {"==", Tok::Equal},    {"&&", Tok::And},
        {"||", Tok::Or},           {"(", Tok::LParen},    {")", Tok::RParen},
        {",", Tok::Comma},         {"$", Tok::Dollar},    {"!", Tok::Not},
        {"-", Tok::Minus},         {"+", Tok::Plus},      {"~", Tok::Tilde},
        {"<", Tok::Less},          {">", Tok::Greater},   {"?", Tok::Question},
        {":", Tok::Colon},
    };
    for (const Symbol& s : symbols) {
      if (text_.substr(pos_).starts_with(s.spelling)) {
        pos_ += std::string_view(s.spelling).size();
        return make(s.kind, start);
      }
    }
    if (c == '=') failAt(column(start), "unexpected '='; equality is '=='");
    if (c == '&') failAt(column(start), "unexpected '&'; 'and' is '&&'");
    if (c == '|') failAt(column(start), "unexpected '|'; 'or' is '||'");
    // One whole character, however many bytes it takes.
    std::size_t end = pos_ + 1;
    while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) ++end;
    failAt(column(start),
           "unexpected character '" + std::string(text_.substr(pos_, end - pos_)) + "'");
  }

  Token number(std::size_t start) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t value = 0;
    bool tooLarge = false;
    while (isAsciiDigit(static_cast<unsigned char>(peek()))) {
      const auto digit = static_cast<std::uint64_t>(peek() - '0');
      if (value > (kMax - digit) / 10) tooLarge = true;
      if (!tooLarge) value = value * 10 + digit;
      ++pos_;
    }
    if (peek() == '.' && isAsciiDigit(static_cast<unsigned char>(peek(1)))) {
      failAt(column(start), "numbers are whole numbers");
    }
    if (tooLarge) {
      failAt(column(start), "number " + std::string(text_.substr(start, pos_ - start)) +
                                " is too large (the largest is " + std::to_string(kMax) + ")");
    }
    Token t = make(Tok::Number, start);
    t.number = static_cast<std::int64_t>(value);
    return t;
  }

  Token name(std::size_t start) {
    while (isAsciiLetter(static_cast<unsigned char>(peek())) ||
           isAsciiDigit(static_cast<unsigned char>(peek())) || peek() == '_') {
      ++pos_;
    }
    Token t = make(Tok::Name, start);
    t.name = std::string(text_.substr(start, pos_ - start));
    return t;
  }

  // "...": backslash escapes as in C; a backslash before any other character
  // stands for that character.
  Token string(std::size_t start) {
    std::string bytes;
    ++pos_;
    for (;;) {
      if (pos_ == text_.size()) failAt(column(start), "unterminated string");
      char c = text_[pos_++];
      if (c == '"') break;
      if (c == '\\') {
        if (pos_ == text_.size()) failAt(column(start), "unterminated string");
        c = text_[pos_++];
        switch (c) {
          case 'n':
            c = '\n';
            break;
          case 't':
            c = '\t';
            break;
          case 'r':
            c = '\r';
            break;
          case 'a':
            c = '\a';
            break;
          case 'b':
            c = '\b';
            break;
          case 'f':
            c = '\f';
            break;
          case 'v':
            c = '\v';
            break;
          default:
            break;
        }
      }
      bytes.push_back(c);
    }
    Token t = make(Tok::String, start);
    t.text = prelude::fromUtf8(bytes);
    return t;
  }

  // /.../: only \/ and \\ are escapes; any other backslash is itself.
  Token literal(std::size_t start) {
    std::string bytes;
    ++pos_;
    for (;;) {
      if (pos_ == text_.size()) failAt(column(start), "unterminated /.../ literal");
      const char c = text_[pos_++];
      if (c == '/') break;
      if (c == '\\' && (peek() == '/' || peek() == '\\')) {
        bytes.push_back(text_[pos_++]);
      } else {
        bytes.push_back(c);
      }
    }
    Token t = make(Tok::Literal, start);
    t.text = prelude::fromUtf8(bytes);
    return t;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t counted_ = 0;  // bytes before `column_`
  std::size_t column_ = 1;
};

// ---------------------------------------------------------------------------
// The parser: operator precedence over the grammar above, with an explicit
// stack of pending operators, parentheses, calls and branches of ?:, so that
// its depth costs heap, not the thread's stack. It emits code as it goes:
// operands in order, each operator once its right operand is complete.

// Binding strengths; an operand made by an operator of strength s cannot be
// the left operand of an operator that binds tighter than s.
constexpr int kTernary = 1, kOr = 2, kAnd = 3, kMatch = 4, kCompare = 5, kConcat = 6, kAdditive = 7,
              kPrefix = 8, kAtom = 9;

enum class Function { Length, Upper, Lower, Match, Substr };

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  std::vector<Instruction> program() {
    for (;;) {
      operand();
      if (!afterOperand()) return std::move(code_);
    }
  }

 private:
  enum class Kind {
    Binary,    // op: Add, Subtract, Concat, Compare (with relation)
    Prefix,    // op: Not, Negate, Field
    And,       // jump: the JumpIfFalse after the left operand
    Or,        // jump: the JumpIfTrue after the left operand
    Question,  // jump: the JumpIfFalse after the condition
    Colon,     // jump: the Jump after the first branch
    Paren,
    Call,  // function, arguments so far
  };

  struct Pending {
    Kind kind;
    int strength = 0;  // 0 for the brackets: Question, Paren, Call
    Op op = Op::Number;
    Relation relation = Relation::Equal;
    std::size_t jump = 0;
    Function function = Function::Length;
    int arguments = 0;
    bool minusFirst = false;  // of the enclosing context, restored at ')'
  };

  using Message = std::initializer_list<std::string_view>;

  [[noreturn]] void fail(Message parts) const { failAt(at(), parts, false); }
  [[noreturn]] static void failAt(const Token& token, Message parts, bool found) {
    std::string message;
    for (std::string_view part : parts) message += part;
    if (token.kind == Tok::End) throw PatternError(message + " (at the end of the pattern)");
    if (found) message += ", found " + token.spelling;
    tasty::failAt(token.column, message);
  }

  const Token& at() const { return tokens_[pos_]; }
  void advance() {
    if (tokens_[pos_].kind != Tok::End) ++pos_;
  }
  bool accept(Tok kind) {
    if (at().kind != kind) return false;
    advance();
    return true;
  }
  void expect(Tok kind, Message message) {
    if (!accept(kind)) failAt(at(), message, true);
  }

  void emit(Instruction instruction) { code_.push_back(std::move(instruction)); }
  void emit(Op op) { emit(Instruction(op)); }
  std::size_t emitJump(Op op) {
    emit(op);
    return code_.size() - 1;
  }
  void land(std::size_t jump) { code_[jump].target = code_.size(); }

  void push(Pending pending) {
    if (pending.strength == 0 || pending.kind == Kind::Prefix || pending.kind == Kind::Colon) {
      if (++nesting_ > kMaxDepth) {
        fail({"the pattern is nested too deeply (more than ", kMaxDepthText, " levels)"});
      }
    }
    stack_.push_back(pending);
  }

  // Emits the pending operators that bind at least as tightly as `strength`.
  void reduce(int strength) {
    while (!stack_.empty() && stack_.back().strength >= strength) {
      const Pending p = stack_.back();
      stack_.pop_back();
      switch (p.kind) {
        case Kind::Binary: {
          Instruction in(p.op);
          in.relation = p.relation;
          emit(std::move(in));
          break;
        }
        case Kind::Prefix:
          --nesting_;
          emit(p.op);
          break;
        case Kind::And:
        case Kind::Or: {  // a || b and a && b give 1 or 0
          emit(Op::Truth);
          const std::size_t toEnd = emitJump(Op::Jump);
          land(p.jump);
          emit(Instruction(Op::Number, p.kind == Kind::Or ? 1 : 0));
          land(toEnd);
          break;
        }
        case Kind::Colon:
          --nesting_;
          land(p.jump);
          break;
        default:
          break;
      }
      level_ = p.strength;
    }
  }

  // Reads prefix operators, openings and one atom.
  void operand() {
    for (;;) {
      const Token& t = at();
      if (fresh_) {
        minusFirst_ = t.kind == Tok::Minus;
        fresh_ = false;
      }
      switch (t.kind) {
        case Tok::Not:
        case Tok::Minus:
        case Tok::Dollar: {
          Pending p{Kind::Prefix, kPrefix};
          p.op = t.kind == Tok::Not ? Op::Not : t.kind == Tok::Minus ? Op::Negate : Op::Field;
          push(p);
          advance();
          continue;
        }
        case Tok::LParen: {
          Pending p{Kind::Paren};
          p.minusFirst = minusFirst_;
          push(p);
          advance();
          fresh_ = true;
          continue;
        }
        case Tok::Number:
          emit(Instruction(Op::Number, t.number));
          break;
        case Tok::String:
          emit(Instruction(Op::String, t.text));
          break;
        case Tok::Literal:
          emit(Op::Whole);
          emit(Instruction(Op::Contains, t.text));
          break;
        case Tok::Name:
          if (t.name == "NF") {
            emit(Op::Nf);
            break;
          }
          if (call()) continue;
          break;
        default:
          failAt(t, {"expected an operand"}, true);
      }
      advance();
      level_ = kAtom;
      return;
    }
  }

  // At a function's name: opens its call and returns true, or, for
  // length(), emits it and returns false with the ')' current.
  bool call() {
    static constexpr std::pair<std::string_view, Function> functions[] = {
        {"length", Function::Length}, {"toupper", Function::Upper}, {"tolower", Function::Lower},
        {"match", Function::Match},   {"substr", Function::Substr},
    };
    const Token& name = at();
    const std::pair<std::string_view, Function>* found = nullptr;
    for (const auto& f : functions) {
      if (f.first == name.name) found = &f;
    }
    if (!found) fail({"unknown name '", name.name, "'"});
    advance();
    if (!accept(Tok::LParen)) {
      if (found->second == Function::Length) {
        failAt(name, {"'length' needs parentheses: length() or length(e)"}, false);
      }
      failAt(name, {"'", name.name, "' needs parentheses: ", name.name, "(...)"}, false);
    }
    if (found->second == Function::Length && at().kind == Tok::RParen) {
      emit(Op::Whole);
      emit(Op::Length);
      return false;
    }
    Pending p{Kind::Call};
    p.function = found->second;
    p.minusFirst = minusFirst_;
    push(p);
    fresh_ = true;
    return true;
  }

  static std::optional<Relation> relation(Tok kind) {
    switch (kind) {
      case Tok::Less:
        return Relation::Less;
      case Tok::LessEqual:
        return Relation::LessEqual;
      case Tok::Greater:
        return Relation::Greater;
      case Tok::GreaterEqual:
        return Relation::GreaterEqual;
      case Tok::Equal:
        return Relation::Equal;
      case Tok::NotEqual:
        return Relation::NotEqual;
      default:
        return std::nullopt;
    }
  }

  // Whether the current token starts an operand of a concatenation: never
  // "-" or "+", which are binary here.
  bool startsOperand() const {
    switch (at().kind) {
      case Tok::Number:
      case Tok::String:
      case Tok::Literal:
      case Tok::Name:
      case Tok::LParen:
      case Tok::Dollar:
      case Tok::Not:
        return true;
      default:
        return false;
    }
  }

  // Reduces for a left-associative operator of `strength` and checks that
  // the operand so made may be its left operand.
  void reduceFor(int strength) {
    reduce(strength);
    if (level_ < strength) fail({"unexpected ", at().spelling});
  }

  // After an operand: reads what follows it up to the next operand. Returns
  // false at the end of the pattern.
  bool afterOperand() {
    for (;;) {
      const Token& t = at();
      if (const std::optional<Relation> rel = relation(t.kind)) {
        reduceFor(kCompare);
        if (level_ == kCompare) fail({"comparisons cannot be chained; combine them with '&&'"});
        Pending p{Kind::Binary, kCompare, Op::Compare};
        p.relation = *rel;
        return binary(p, true);
      }
      switch (t.kind) {
        case Tok::Plus:
        case Tok::Minus:
          reduceFor(kAdditive);
          return binary({Kind::Binary, kAdditive, t.kind == Tok::Plus ? Op::Add : Op::Subtract},
                        false);
        case Tok::And:
        case Tok::Or: {
          const bool isAnd = t.kind == Tok::And;
          reduceFor(isAnd ? kAnd : kOr);
          Pending p{isAnd ? Kind::And : Kind::Or, isAnd ? kAnd : kOr};
          p.jump = emitJump(isAnd ? Op::JumpIfFalse : Op::JumpIfTrue);
          return binary(p, true);
        }
        case Tok::Tilde:
        case Tok::NotTilde: {
          reduceFor(kMatch);
          const Token& op = t;
          advance();
          if (at().kind != Tok::Literal) {
            fail({"the right side of ", op.spelling, " must be a /.../ literal"});
          }
          Instruction in(Op::Contains, at().text);
          in.negate = op.kind == Tok::NotTilde;
          emit(std::move(in));
          advance();
          level_ = kMatch;
          continue;
        }
        case Tok::Question: {
          reduce(kOr);
          Pending p{Kind::Question};
          p.jump = emitJump(Op::JumpIfFalse);
          return binary(p, true);
        }
        case Tok::Colon: {
          reduce(kTernary);
          if (stack_.empty() || stack_.back().kind != Kind::Question) fail({"unexpected ':'"});
          const std::size_t toElse = stack_.back().jump;
          stack_.pop_back();
          Pending p{Kind::Colon, kTernary};
          p.jump = emitJump(Op::Jump);
          land(toElse);
          --nesting_;
          return binary(p, true);
        }
        case Tok::RParen:
        case Tok::Comma:
          if (closeOrNext()) return true;
          continue;
        case Tok::End:
          reduce(kTernary);
          if (!stack_.empty()) unclosed();
          return false;
        default:
          if (!startsOperand()) fail({"unexpected ", t.spelling});
          reduceFor(kConcat);
          if (minusFirst_) {
            fail(
                {"a concatenation cannot start with a prefix '-'; write the negation in "
                 "parentheses"});
          }
          stack_.push_back({Kind::Binary, kConcat, Op::Concat});
          return true;
      }
    }
  }

  // Pushes a binary operator (after its token); `fresh`: whether its right
  // operand starts a new concatenation.
  bool binary(const Pending& p, bool fresh) {
    push(p);
    advance();
    fresh_ = fresh;
    return true;
  }

  [[noreturn]] void unclosed() const {
    switch (stack_.back().kind) {
      case Kind::Question:
        fail({"expected the ':' of 'c ? a : b'"});
      case Kind::Call:
        failAt(at(), {"expected ')' after the arguments"}, true);
      default:
        failAt(at(), {"expected ')'"}, true);
    }
  }

  // At ')' or ',': closes a parenthesis or a call, or goes on to the call's
  // next argument (returns true: an operand follows).
  bool closeOrNext() {
    reduce(kTernary);
    if (stack_.empty()) fail({"unexpected ", at().spelling});
    Pending& p = stack_.back();
    if (p.kind == Kind::Question) fail({"expected the ':' of 'c ? a : b'"});
    const bool comma = at().kind == Tok::Comma;
    if (p.kind == Kind::Paren) {
      if (comma) fail({"unexpected ','"});
      return closeBracket();
    }
    ++p.arguments;
    switch (p.function) {
      case Function::Length:
      case Function::Upper:
      case Function::Lower:
        if (comma) failAt(at(), {"expected ')' after the argument"}, true);
        emit(p.function == Function::Length  ? Op::Length
             : p.function == Function::Upper ? Op::Upper
                                             : Op::Lower);
        break;
      case Function::Match:
        if (!comma) failAt(at(), {"expected ',' after the first argument of match"}, true);
        advance();
        if (at().kind != Tok::Literal)
          fail({"the second argument of match must be a /.../ literal"});
        emit(Instruction(Op::Match, at().text));
        advance();
        if (at().kind != Tok::RParen)
          failAt(at(), {"expected ')' after the arguments of match"}, true);
        break;
      case Function::Substr:
        if (p.arguments == 1 && !comma) {
          failAt(at(), {"expected ',' after the first argument of substr"}, true);
        }
        if (p.arguments == 3 && comma) {
          failAt(at(), {"expected ')' after the arguments of substr"}, true);
        }
        if (comma) {
          advance();
          fresh_ = true;
          return true;
        }
        emit(p.arguments == 2 ? Op::Substr2 : Op::Substr3);
        break;
    }
    return closeBracket();
  }

  // Pops the parenthesis or call at the top, past its ')': what is inside
  // is now one operand.
  bool closeBracket() {
    minusFirst_ = stack_.back().minusFirst;
    stack_.pop_back();
    --nesting_;
    advance();
    level_ = kAtom;
    return false;
  }

  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  std::vector<Pending> stack_;
  int nesting_ = 0;
  int level_ = kAtom;        // strength of the operand just read
  bool fresh_ = true;        // the next operand starts a concatenation
  bool minusFirst_ = false;  // the current concatenation starts with a prefix '-'
  std::vector<Instruction> code_;
};

// ---------------------------------------------------------------------------
// Values and the machine.

struct Value {
  enum class Kind { Number, Text, Field, Missing };
  Kind kind;
  std::int64_t number = 0;
  Text text;

  static Value ofNumber(std::int64_t n) { return Value{Kind::Number, n, {}}; }
  static Value ofBool(bool b) { return ofNumber(b ? 1 : 0); }
  static Value ofText(Text t) { return Value{Kind::Text, 0, std::move(t)}; }
  static Value ofField(Text t) { return Value{Kind::Field, 0, std::move(t)}; }
  static Value missing() { return Value{Kind::Missing, 0, {}}; }
};

enum class Parsed { Ok, NotNumber, OutOfRange };

// A whole number in decimal, with optional blanks around it and an optional
// sign.
Parsed parseWhole(const Text& text, std::int64_t& out) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == U'+' || text[i] == U'-')) negative = text[i++] == U'-';
  const std::size_t digits = i;
  // The magnitude, up to 2^63 (the magnitude of the smallest number).
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
  std::uint64_t magnitude = 0;
  bool tooLarge = false;
  while (i < n && isAsciiDigit(text[i])) {
    const auto digit = static_cast<std::uint64_t>(text[i] - U'0');
    if (magnitude > (kLimit - digit) / 10) tooLarge = true;
    if (!tooLarge) magnitude = magnitude * 10 + digit;
    ++i;
  }
  if (i == digits) return Parsed::NotNumber;
  while (i < n && isBlank(text[i])) ++i;
  if (i != n) return Parsed::NotNumber;
  if (tooLarge || (!negative && magnitude == kLimit)) return Parsed::OutOfRange;
  out = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return Parsed::Ok;
}

Text textOf(const Value& v) {
  if (v.kind != Value::Kind::Number) return v.text;
  const std::string digits = std::to_string(v.number);
  return Text(digits.begin(), digits.end());
}

bool truth(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Number:
      return v.number != 0;
    case Value::Kind::Missing:
      return true;
    default:
      return !v.text.empty();
  }
}

// `what` names the use, for the message: "'+'", "a field index".
std::int64_t numberOf(const Value& v, const std::string& what) {
  switch (v.kind) {
    case Value::Kind::Number:
      return v.number;
    case Value::Kind::Missing:
      return 0;
    default:
      break;
  }
  std::int64_t n = 0;
  switch (parseWhole(v.text, n)) {
    case Parsed::Ok:
      return n;
    case Parsed::OutOfRange:
      throw PatternEvalError(what + " needs a number, and " + quoted(v.text) +
                             " is out of the range of 64-bit numbers");
    default:
      throw PatternEvalError(what + " needs a number, and " + quoted(v.text) + " is not one");
  }
}

// The value's number when it takes part in a numeric comparison.
std::optional<std::int64_t> comparableNumber(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Number:
      return v.number;
    case Value::Kind::Missing:
      return 0;
    case Value::Kind::Field: {
      std::int64_t n = 0;
      if (parseWhole(v.text, n) == Parsed::Ok) return n;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

bool holds(Relation relation, int order) {
  switch (relation) {
    case Relation::Less:
      return order < 0;
    case Relation::LessEqual:
      return order <= 0;
    case Relation::Greater:
      return order > 0;
    case Relation::GreaterEqual:
      return order >= 0;
    case Relation::Equal:
      return order == 0;
    default:
      return order != 0;
  }
}

int order(const Value& a, const Value& b) {
  const std::optional<std::int64_t> x = comparableNumber(a);
  const std::optional<std::int64_t> y = comparableNumber(b);
  if (x && y) return (*x > *y) - (*x < *y);
  const int c = textOf(a).compare(textOf(b));
  return (c > 0) - (c < 0);
}

// The characters from 1-based position `from` to `to` (exclusive), clipped
// to the text.
Text piece(const Text& text, std::int64_t from, std::int64_t to) {
  const auto size = static_cast<std::int64_t>(text.size());
  if (from < 1) from = 1;
  if (to > size + 1) to = size + 1;
  if (from >= to) return {};
  return text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from));
}

Text mapAscii(Text text, bool upper) {
  for (char32_t& c : text) {
    if (upper && c >= U'a' && c <= U'z') c = c - U'a' + U'A';
    if (!upper && c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
  }
  return text;
}

class Machine {
 public:
  explicit Machine(const std::vector<std::string>& path) {
    parts_.reserve(path.size());
    for (const std::string& part : path) {
      if (!parts_.empty()) whole_.push_back(U'.');
      parts_.push_back(prelude::fromUtf8(part));
      whole_ += parts_.back();
    }
  }

  bool run(const std::vector<Instruction>& code) {
    std::size_t pc = 0;
    while (pc < code.size()) {
      const Instruction& in = code[pc++];
      switch (in.op) {
        case Op::Number:
          push(Value::ofNumber(in.number));
          break;
        case Op::String:
          push(Value::ofText(in.text));
          break;
        case Op::Whole:
          push(Value::ofField(whole_));
          break;
        case Op::Nf:
          push(Value::ofNumber(static_cast<std::int64_t>(parts_.size())));
          break;
        case Op::Field:
          push(field(pop()));
          break;
        case Op::Negate:
          push(Value::ofNumber(prelude::wrappingNeg(numberOf(pop(), "'-'"))));
          break;
        case Op::Not:
          push(Value::ofBool(!truth(pop())));
          break;
        case Op::Add:
        case Op::Subtract: {
          const bool add = in.op == Op::Add;
          const std::string what = add ? "'+'" : "'-'";
          const Value b = pop();
          const Value a = pop();
          const std::int64_t x = numberOf(a, what);
          const std::int64_t y = numberOf(b, what);
          push(Value::ofNumber(add ? prelude::wrappingAdd(x, y) : prelude::wrappingSub(x, y)));
          break;
        }
        case Op::Concat: {  // in place, so that a long chain takes linear time
          const Value b = pop();
          Value& a = stack_.back();
          if (a.kind == Value::Kind::Number) a.text = textOf(a);
          a.kind = Value::Kind::Text;
          a.text += textOf(b);
          break;
        }
        case Op::Compare: {
          const Value b = pop();
          const Value a = pop();
          push(Value::ofBool(holds(in.relation, order(a, b))));
          break;
        }
        case Op::Contains:
          push(Value::ofBool((textOf(pop()).find(in.text) != Text::npos) != in.negate));
          break;
        case Op::Length:
          push(Value::ofNumber(static_cast<std::int64_t>(textOf(pop()).size())));
          break;
        case Op::Upper:
          push(Value::ofText(mapAscii(textOf(pop()), true)));
          break;
        case Op::Lower:
          push(Value::ofText(mapAscii(textOf(pop()), false)));
          break;
        case Op::Match: {
          const std::size_t at = textOf(pop()).find(in.text);
          push(Value::ofNumber(at == Text::npos ? 0 : static_cast<std::int64_t>(at) + 1));
          break;
        }
        case Op::Substr2: {
          const std::int64_t from = numberOf(pop(), "the start of substr");
          push(Value::ofText(piece(textOf(pop()), from, std::numeric_limits<std::int64_t>::max())));
          break;
        }
        case Op::Substr3: {
          const std::int64_t count = numberOf(pop(), "the length of substr");
          const std::int64_t from = numberOf(pop(), "the start of substr");
          const Text text = textOf(pop());
          constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
          if (count <= 0) {
            push(Value::ofText({}));
          } else {
            push(Value::ofText(piece(text, from, from > kMax - count ? kMax : from + count)));
          }
          break;
        }
        case Op::JumpIfFalse:
          if (!truth(pop())) pc = in.target;
          break;
        case Op::JumpIfTrue:
          if (truth(pop())) pc = in.target;
          break;
        case Op::Jump:
          pc = in.target;
          break;
        case Op::Truth:
          push(Value::ofBool(truth(pop())));
          break;
      }
    }
    return truth(pop());
  }

  bool contains(const Text& text) const { return whole_.find(text) != Text::npos; }

 private:
  void push(Value v) { stack_.push_back(std::move(v)); }
  Value pop() {
    Value v = std::move(stack_.back());
    stack_.pop_back();
    return v;
  }

  Value field(const Value& index) {
    const std::int64_t i = numberOf(index, "a field index");
    if (i < 0) throw PatternEvalError("a field index cannot be negative: $" + std::to_string(i));
    if (i == 0) return Value::ofField(whole_);
    if (static_cast<std::uint64_t>(i) > parts_.size()) return Value::missing();
    return Value::ofField(parts_[static_cast<std::size_t>(i - 1)]);
  }

  std::vector<Text> parts_;
  Text whole_;
  std::vector<Value> stack_;
};

}  // namespace

Pattern Pattern::parse(std::string_view text) {
  auto program = std::make_shared<Program>();
  Text decoded = prelude::fromUtf8(text);
  if (isPlain(decoded)) {
    program->plain = std::move(decoded);
  } else {
    program->code = Parser(Lexer(text).tokens()).program();
  }
  return Pattern(std::move(program));
}

bool Pattern::matches(const std::vector<std::string>& path) const {
  Machine machine(path);
  if (program_->plain) return machine.contains(*program_->plain);
  return machine.run(program_->code);
}

}  // namespace tasty
