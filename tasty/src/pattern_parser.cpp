// The parser of pattern expressions: it compiles the tokens to code for the
// machine.
//
// Grammar, weakest binding first:
//
//   ternary  := or [ "?" ternary ":" ternary ]           (right-associative)
//   or       := and { "||" and }
//   and      := match { "&&" match }
//   match    := compare [ ("~" | "!~") LIT ]              (LIT is /.../; not chained)
//   compare  := concat [ relop concat ]                   (not chained)
//   concat   := additive { additive' }
//   additive := unary { ("+" | "-") unary }
//   unary    := [ "!" | "-" ] field                       (one prefix at most)
//   field    := "$" primary | primary
//   primary  := "(" ternary ")" | NUMBER | STRING | LIT | "NF"
//             | "length" "(" [ ternary ] ")" | "toupper" "(" ternary ")"
//             | "tolower" "(" ternary ")" | "match" "(" ternary "," LIT ")"
//             | "substr" "(" ternary "," ternary [ "," ternary ] ")"
//
// So `!!1`, `-!1`, `$$1`, `$-1` and `$1 ~ /a/ ~ /b/` are refused; `!(!1)`,
// `!$1`, `$(NF-1)` and `($1 ~ /a/) ~ /b/` say the same with parentheses.
//
// Concatenation is juxtaposition, so a "-" after an operand is always binary
// minus: `$1 -1` subtracts. additive' is an additive that starts with an
// operand, never with "-" or "+"; and a concatenation may not start with a
// prefix "-" either, because `- 3 1` reads equally well as -(3 1) and (-3) 1.
// Such a pattern is refused; `(-3) 1` says what is meant. `$` binds tighter
// than binary operators: `$NF-1` is ($NF) - 1, `$(NF-1)` the field before the
// last.
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "pattern_impl.hpp"

namespace tasty::patterns {

namespace {

constexpr std::string_view kMaxDepthText = "1000";
static_assert(kMaxDepth == 1000);

// Operator precedence over the grammar above, with an explicit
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
    Binary,    // op: Add, Subtract, Concat, Compare (with relation), And, Or
    Prefix,    // op: Not, Negate, Field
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
    const bool atEnd = token.kind == Tok::End;
    if (found && !atEnd) message += ", found " + spelling(token);
    patterns::failAt(token.column, message, atEnd);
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

  // Reads prefix operators, openings and one atom. An operand takes one
  // '!' or '-' at most, then perhaps '$', which applies to what follows
  // only when that is an atom or an opening.
  void operand() {
    enum class Prefixed { No, Sign, Field } prefixed = Prefixed::No;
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
          if (prefixed == Prefixed::Field) {
            fail({"'$' applies to an atom or a parenthesised expression, not to ", spelling(t)});
          }
          if (prefixed == Prefixed::Sign && t.kind != Tok::Dollar) {
            fail(
                {"an operand takes one prefix '!' or '-' at most; put the inner one in "
                 "parentheses"});
          }
          prefixed = t.kind == Tok::Dollar ? Prefixed::Field : Prefixed::Sign;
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
          prefixed = Prefixed::No;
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
          if (call()) {
            prefixed = Prefixed::No;
            continue;
          }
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

  // Reduces for a left-associative operator of `strength` and checks that
  // the operand so made may be its left operand.
  void reduceFor(int strength) {
    reduce(strength);
    if (level_ < strength) fail({"unexpected ", spelling(at())});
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
          return binary({Kind::Binary, isAnd ? kAnd : kOr, isAnd ? Op::And : Op::Or}, true);
        }
        case Tok::Tilde:
        case Tok::NotTilde: {
          reduceFor(kMatch);
          if (level_ == kMatch) {
            fail({"'~' and '!~' cannot be chained; put the first test in parentheses"});
          }
          const Token& op = t;
          advance();
          if (at().kind != Tok::Literal) {
            fail({"the right side of ", spelling(op), " must be a /.../ literal"});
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
        default:  // an operand follows: a concatenation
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
    if (stack_.empty()) fail({"unexpected ", spelling(at())});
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
        if (at().kind != Tok::Literal) {
          fail({"the second argument of match must be a /.../ literal"});
        }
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

}  // namespace

std::vector<Instruction> compile(std::vector<Token> tokens) {
  return Parser(std::move(tokens)).program();
}

}  // namespace tasty::patterns
