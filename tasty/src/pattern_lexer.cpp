// The tokens of a pattern expression, read from its characters.
//
// String literals take the escapes of the platform's text literals, which
// are what its rendering of texts writes:
//   \a \b \f \n \r \t \v \\ \" \'   single characters
//   \65 \x41 \o101                  a code point in decimal, hex or octal (up to 0x10FFFF)
//   \^A ... \^_ and \^@             the controls 1 to 31 and 0
//   \NUL \SOH ... \US \SP \DEL      the ASCII names (the longest name that fits: \SOH, not \SO H)
//   \&                              nothing (it ends a number or a name: "\SO\&H")
//   \ blanks \                      nothing (a gap)
// Any other escape is an error. In a /.../ literal only \/ and \\ are
// escapes, and any other backslash is an error.
#include <string_view>
#include <utility>

#include <utf8proc.h>

#include "pattern_impl.hpp"

namespace tasty::patterns {

namespace {

// The white space a gap may hold: the controls \t to \r and the space
// separators of Unicode.
bool isSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) ||
         utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_ZS;
}

constexpr char32_t kLastCharacter = 0x10FFFF;

struct Named {
  std::u32string_view name;
  char32_t code;
};

constexpr Named kSingleEscapes[] = {
    {U"a", 0x07}, {U"b", 0x08}, {U"f", 0x0C},   {U"n", 0x0A},  {U"r", 0x0D},
    {U"t", 0x09}, {U"v", 0x0B}, {U"\\", U'\\'}, {U"\"", U'"'}, {U"'", U'\''},
};

constexpr Named kAsciiNames[] = {
    {U"NUL", 0x00}, {U"SOH", 0x01}, {U"STX", 0x02}, {U"ETX", 0x03}, {U"EOT", 0x04}, {U"ENQ", 0x05},
    {U"ACK", 0x06}, {U"BEL", 0x07}, {U"BS", 0x08},  {U"HT", 0x09},  {U"LF", 0x0A},  {U"VT", 0x0B},
    {U"FF", 0x0C},  {U"CR", 0x0D},  {U"SO", 0x0E},  {U"SI", 0x0F},  {U"DLE", 0x10}, {U"DC1", 0x11},
    {U"DC2", 0x12}, {U"DC3", 0x13}, {U"DC4", 0x14}, {U"NAK", 0x15}, {U"SYN", 0x16}, {U"ETB", 0x17},
    {U"CAN", 0x18}, {U"EM", 0x19},  {U"SUB", 0x1A}, {U"ESC", 0x1B}, {U"FS", 0x1C},  {U"GS", 0x1D},
    {U"RS", 0x1E},  {U"US", 0x1F},  {U"SP", 0x20},  {U"DEL", 0x7F},
};

// The longest entry of `table` that `text` starts with, or none.
template <std::size_t N>
const Named* longestPrefix(const Named (&table)[N], std::u32string_view text) {
  const Named* found = nullptr;
  for (const Named& entry : table) {
    if (text.starts_with(entry.name) && (!found || entry.name.size() > found->name.size())) {
      found = &entry;
    }
  }
  return found;
}

class Lexer {
 public:
  explicit Lexer(const Text& text) : text_(text) {}

  std::vector<Token> tokens() {
    std::vector<Token> out;
    for (;;) {
      while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
      if (pos_ == text_.size()) {
        out.push_back(Token{Tok::End, pos_ + 1, 0, {}, {}, {}});
        return out;
      }
      out.push_back(next());
    }
  }

 private:
  static std::size_t column(std::size_t offset) { return offset + 1; }

  char32_t peek(std::size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : U'\0';
  }
  bool atEnd() const { return pos_ >= text_.size(); }

  // The characters from `start` to `end`, as a message shows them.
  std::string written(std::size_t start, std::size_t end) const {
    return printable(std::u32string_view(text_).substr(start, end - start));
  }

  Token make(Tok kind, std::size_t start) const {
    return Token{
        kind, column(start), 0, {}, {}, std::u32string_view(text_).substr(start, pos_ - start)};
  }

  Token next() {
    const std::size_t start = pos_;
    const char32_t c = text_[pos_];
    if (isAsciiDigit(c)) return number(start);
    if (isAsciiLetter(c) || c == U'_') return name(start);
    if (c == U'"') return string(start);
    if (c == U'/') return literal(start);
    static constexpr std::pair<std::u32string_view, Tok> symbols[] = {
        {U"!=", Tok::NotEqual},     {U"!~", Tok::NotTilde}, {U"<=", Tok::LessEqual},
        {U">=", Tok::GreaterEqual}, {U"==", Tok::Equal},    {U"&&", Tok::And},
        {U"||", Tok::Or},           {U"(", Tok::LParen},    {U")", Tok::RParen},
        {U",", Tok::Comma},         {U"$", Tok::Dollar},    {U"!", Tok::Not},
        {U"-", Tok::Minus},         {U"+", Tok::Plus},      {U"~", Tok::Tilde},
        {U"<", Tok::Less},          {U">", Tok::Greater},   {U"?", Tok::Question},
        {U":", Tok::Colon},
    };
    for (const auto& [spelling, kind] : symbols) {
      if (std::u32string_view(text_).substr(pos_).starts_with(spelling)) {
        pos_ += spelling.size();
        return make(kind, start);
      }
    }
    if (c == U'=') failAt(column(start), "unexpected '='; equality is '=='");
    if (c == U'&') failAt(column(start), "unexpected '&'; 'and' is '&&'");
    if (c == U'|') failAt(column(start), "unexpected '|'; 'or' is '||'");
    failAt(column(start), "unexpected character '" + written(start, start + 1) + "'");
  }

  // Digits; a number too large for 64 bits wraps modulo 2^64.
  Token number(std::size_t start) {
    std::uint64_t value = 0;
    while (isAsciiDigit(peek()))
      value = value * 10 + static_cast<std::uint64_t>(text_[pos_++] - U'0');
    if (peek() == U'.' && isAsciiDigit(peek(1))) failAt(column(start), "numbers are whole numbers");
    Token t = make(Tok::Number, start);
    t.number = static_cast<std::int64_t>(value);
    return t;
  }

  // Letters, digits and '_'. "NF" followed by digits is NF, and the digits
  // are a number of their own: `NF1` is NF joined with 1.
  Token name(std::size_t start) {
    while (isAsciiLetter(peek()) || isAsciiDigit(peek()) || peek() == U'_') ++pos_;
    if (pos_ - start > 2 && text_.compare(start, 2, U"NF") == 0 && isAsciiDigit(text_[start + 2])) {
      pos_ = start + 2;
    }
    Token t = make(Tok::Name, start);
    t.name = written(start, pos_);
    return t;
  }

  // The characters of a string or /.../ literal up to its closing
  // `delimiter`; `escape(backslash, text)` reads what follows a backslash
  // that is not the last character.
  template <class Escape>
  Token delimited(Tok kind, std::size_t start, char32_t delimiter, const char* unterminated,
                  Escape escape) {
    Text text;
    ++pos_;
    for (;;) {
      if (atEnd()) failAt(column(start), unterminated);
      const char32_t c = text_[pos_++];
      if (c == delimiter) break;
      if (c != U'\\') {
        text.push_back(c);
      } else if (atEnd()) {
        failAt(column(start), unterminated);
      } else {
        escape(pos_ - 1, text);
      }
    }
    Token t = make(kind, start);
    t.text = std::move(text);
    return t;
  }

  Token string(std::size_t start) {
    return delimited(Tok::String, start, U'"', "unterminated string",
                     [&](std::size_t backslash, Text& text) { escape(backslash, start, text); });
  }

  // Only \/ and \\ are escapes.
  Token literal(std::size_t start) {
    return delimited(Tok::Literal, start, U'/', "unterminated /.../ literal",
                     [&](std::size_t backslash, Text& text) {
                       if (peek() != U'/' && peek() != U'\\') {
                         failAt(column(backslash),
                                "unknown escape '" + written(backslash, pos_ + 1) +
                                    "' in a /.../ literal; only \\/ and \\\\ are escapes");
                       }
                       text.push_back(text_[pos_++]);
                     });
  }

  // After the backslash at `backslash` of the string at `start`: appends the
  // character the escape stands for, if any.
  void escape(std::size_t backslash, std::size_t start, Text& out) {
    const std::u32string_view rest = std::u32string_view(text_).substr(pos_);
    const Named* named = longestPrefix(kSingleEscapes, rest);
    if (!named) named = longestPrefix(kAsciiNames, rest);
    if (named) {
      pos_ += named->name.size();
      out.push_back(named->code);
      return;
    }
    const char32_t c = peek();
    if (c == U'&') {
      ++pos_;
      return;
    }
    if (c == U'^' && peek(1) >= U'@' && peek(1) <= U'_') {
      out.push_back(peek(1) - U'@');
      pos_ += 2;
      return;
    }
    if (isAsciiDigit(c)) {
      out.push_back(numeric(10, backslash));
      return;
    }
    const unsigned base = c == U'x' ? 16 : c == U'o' ? 8 : 0;
    if (base != 0 && prelude::digitValue(peek(1), base) < base) {
      ++pos_;
      out.push_back(numeric(base, backslash));
      return;
    }
    if (isSpace(c)) {
      while (!atEnd() && isSpace(peek())) ++pos_;
      if (atEnd()) failAt(column(start), "unterminated string");
      if (peek() != U'\\') {
        failAt(column(backslash), "a gap of blanks in a string must end with '\\'");
      }
      ++pos_;
      return;
    }
    failAt(column(backslash), "unknown escape '" + written(backslash, pos_ + 1) + "' in a string");
  }

  // The digits of a numeric escape in `base`, from the current character.
  char32_t numeric(unsigned base, std::size_t backslash) {
    char32_t value = 0;
    bool tooLarge = false;
    while (!atEnd() && prelude::digitValue(peek(), base) < base) {
      if (!tooLarge) value = value * base + prelude::digitValue(peek(), base);
      tooLarge = tooLarge || value > kLastCharacter;
      ++pos_;
    }
    if (tooLarge) {
      failAt(column(backslash),
             "escape '" + written(backslash, pos_) + "' is beyond the last character (\\1114111)");
    }
    return value;
  }

  const Text& text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string spelling(const Token& token) {
  if (token.kind == Tok::End) return "the end of the pattern";
  // Appended piece by piece: g++ 12 warns (-Wrestrict) about "'" + text.
  std::string out(1, '\'');
  out.append(printable(token.written)).push_back('\'');
  return out;
}

std::vector<Token> tokenize(const Text& pattern) {
  return Lexer(pattern).tokens();
}

}  // namespace tasty::patterns
