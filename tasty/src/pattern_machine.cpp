// The machine that runs a pattern's code against a case's path, and the
// rules of values.
//
// Values are whole numbers (64-bit, arithmetic wraps), texts, or fields. A
// field is the text of a part of the path; a field that looks like a whole
// number (blanks, an optional sign, digits, blanks) is a number in arithmetic
// and compares as one. A field beyond NF reads as the empty text, counts as 0
// in arithmetic and as true. Comparisons are numeric when both sides are
// numbers or number-like fields, otherwise text against text, character by
// character. A value is false when it is the number 0 or the empty text (a
// field included), true otherwise.
//
// A string literal, and the text toupper(), tolower() or substr() gives, is
// never a number: in arithmetic it is an evaluation error. A concatenation
// that looks like a whole number may be used in arithmetic (and compares as
// text).
//
// `~`, `!~`, `/lit/` and match() look for a substring, case-sensitively.
// Characters are Unicode code points: length(), match() and substr() count
// them; toupper() and tolower() map each character that has a simple
// (one-character) upper- or lower-case form. `&&` and `||` evaluate both
// sides, left first; `c ? a : b` evaluates the branch it takes only.
//
// The machine keeps its stack on the heap.
#include <optional>
#include <utility>

#include <utf8proc.h>

#include "pattern_impl.hpp"
#include "prelude/arith.hpp"
#include "tasty/pattern.hpp"

namespace tasty::patterns {

namespace {

std::string quoted(const Text& text) {
  return "\"" + printable(text) + "\"";
}

struct Value {
  // Text: a string literal or what a function gives, never a number.
  // Joined: a concatenation, a number in arithmetic when it looks like one.
  enum class Kind { Number, Text, Joined, Field, Missing };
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

// Takes the value, so that a text is moved out, not copied.
Text textOf(Value v) {
  if (v.kind != Value::Kind::Number) return std::move(v.text);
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
    case Value::Kind::Text:
      throw PatternEvalError(what + " needs a number, and the string " + quoted(v.text) +
                             " is not numeric");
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

int order(Value a, Value b) {
  const std::optional<std::int64_t> x = comparableNumber(a);
  const std::optional<std::int64_t> y = comparableNumber(b);
  if (x && y) return (*x > *y) - (*x < *y);
  const int c = textOf(std::move(a)).compare(textOf(std::move(b)));
  return (c > 0) - (c < 0);
}

// substr(text, from, count): the text without its first from - 1
// characters (none when from <= 1), then of that the first `count` (none
// when count <= 0). Without a count, all of the rest.
Text piece(const Text& text, std::int64_t from, std::optional<std::int64_t> count) {
  const std::uint64_t drop = from <= 1 ? 0 : static_cast<std::uint64_t>(from) - 1;
  if (drop >= text.size() || (count && *count <= 0)) return {};
  return text.substr(static_cast<std::size_t>(drop),
                     count ? static_cast<std::size_t>(*count) : Text::npos);
}

// Each character with a simple upper- or lower-case form mapped to it
// (ASCII letters without a look-up).
Text mapCase(Text text, bool upper) {
  for (char32_t& c : text) {
    if (c < 0x80) {
      if (upper && c >= U'a' && c <= U'z') c -= U'a' - U'A';
      if (!upper && c >= U'A' && c <= U'Z') c += U'a' - U'A';
    } else {
      const auto code = static_cast<utf8proc_int32_t>(c);
      c = static_cast<char32_t>(upper ? utf8proc_toupper(code) : utf8proc_tolower(code));
    }
  }
  return text;
}

class Machine {
 public:
  explicit Machine(const std::vector<std::string>& path) {
    parts_.reserve(path.size());
    for (const std::string& part : path) parts_.push_back(prelude::fromUtf8(part));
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
          push(Value::ofField(whole()));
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
          Value b = pop();
          Value& a = stack_.back();
          if (a.kind == Value::Kind::Number) a.text = textOf(a);
          a.kind = Value::Kind::Joined;
          a.text += textOf(std::move(b));
          break;
        }
        case Op::Compare: {
          Value b = pop();
          Value a = pop();
          push(Value::ofBool(holds(in.relation, order(std::move(a), std::move(b)))));
          break;
        }
        case Op::And:
        case Op::Or: {
          const bool b = truth(pop());
          const bool a = truth(pop());
          push(Value::ofBool(in.op == Op::And ? a && b : a || b));
          break;
        }
        case Op::Contains:
          push(Value::ofBool((textOf(pop()).find(in.text) != Text::npos) != in.negate));
          break;
        case Op::Length:
          push(Value::ofNumber(static_cast<std::int64_t>(textOf(pop()).size())));
          break;
        case Op::Upper:
          push(Value::ofText(mapCase(textOf(pop()), true)));
          break;
        case Op::Lower:
          push(Value::ofText(mapCase(textOf(pop()), false)));
          break;
        case Op::Match: {
          const std::size_t at = textOf(pop()).find(in.text);
          push(Value::ofNumber(at == Text::npos ? 0 : static_cast<std::int64_t>(at) + 1));
          break;
        }
        case Op::Substr2:
        case Op::Substr3: {
          std::optional<std::int64_t> count;
          if (in.op == Op::Substr3) count = numberOf(pop(), "the length of substr");
          const std::int64_t from = numberOf(pop(), "the start of substr");
          push(Value::ofText(piece(textOf(pop()), from, count)));
          break;
        }
        case Op::JumpIfFalse:
          if (!truth(pop())) pc = in.target;
          break;
        case Op::Jump:
          pc = in.target;
          break;
      }
    }
    return truth(pop());
  }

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
    if (i == 0) return Value::ofField(whole());
    if (static_cast<std::uint64_t>(i) > parts_.size()) return Value::missing();
    return Value::ofField(parts_[static_cast<std::size_t>(i - 1)]);
  }

  // $0, joined when first used.
  const Text& whole() {
    if (!whole_) {
      whole_.emplace();
      for (const Text& part : parts_) {
        if (&part != &parts_.front()) whole_->push_back(U'.');
        *whole_ += part;
      }
    }
    return *whole_;
  }

  std::vector<Text> parts_;
  std::optional<Text> whole_;
  std::vector<Value> stack_;
};

}  // namespace

bool run(const std::vector<Instruction>& code, const std::vector<std::string>& path) {
  return Machine(path).run(code);
}

}  // namespace tasty::patterns
