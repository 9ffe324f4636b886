/*
 * Fixes the behaviour of baskets, each a list of names with a price: text form, equality,
 * combination and repetition. Combining joins the names and adds the prices, and since
 * floating-point addition depends on grouping, the tests pin the order of additions down to the
 * last bit. Ordinary equality cannot see the sign of a zero and rejects NaN, so exact checks go
 * through sameBasket or bits instead. The last tests cover repetitions too large for memory, which
 * must be refused with std::length_error, and the byte count behind that refusal.
 */
#include "vandrel/cesta.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "cesta_support.hpp"
#include "prelude/error.hpp"
#include "prelude/memory.hpp"
#include "support/rendered.hpp"

namespace {

using cesta_test::bits;
using cesta_test::cesta;
using cesta_test::inf;
using cesta_test::names;
using cesta_test::nan;
using cesta_test::sameBasket;
using vandrel::Cesta;

// Names are joined by commas as they stand, with no quoting or escaping. Empty names keep their
// comma at the front or in the middle but vanish at the end, so {"", "Ovo"} gives ",Ovo" while
// {"Alface", "", ""} gives "Alface".
TEST(CestaShow, JoinsNamesAndDropsTrailingEmptyOnes) {
  struct Case {
    std::vector<prelude::Text> produtos;
    const char* text;
  } cases[] = {
      {{}, ""},
      {names({"Foo"}), "Foo"},
      {names({"Alface", "Ovo", "Repolho"}), "Alface,Ovo,Repolho"},
      {names({"Alface", "", ""}), "Alface"},
      {names({"Alface", "", "Ovo"}), "Alface,,Ovo"},
      {names({"", "Ovo"}), ",Ovo"},
      {names({"", "", "Ovo"}), ",,Ovo"},
      {names({"", ""}), ""},
      {names({""}), ""},
      {names({"a,b", "", "Nó \"x\"\\"}), "a,b,,Nó \"x\"\\"},
  };
  for (const Case& c : cases) {
    // The price must leave no trace in the text, whatever its sign or even if it is NaN.
    for (double preco : {1.5, -0.0, nan}) {
      EXPECT_EQ(rendered(Cesta{c.produtos, preco}), c.text) << c.text << " at " << preco;
    }
  }
}

TEST(CestaShow, PrecedenceIsIgnoredAndTheRemainderFollows) {
  // At 11 a constructor with arguments would take parentheses; a basket's text takes none at any
  // of these values.
  for (std::int64_t d : {std::int64_t{0}, std::int64_t{11}, std::int64_t{-1},
                         std::numeric_limits<std::int64_t>::max()}) {
    prelude::Text out = U"<";
    prelude::showsPrec(d, cesta({"Alface", "Ovo"}, 1.0), out);
    out += U"!";
    EXPECT_EQ(prelude::toUtf8(out), "<Alface,Ovo!") << d;
  }
}

// The text is ambiguous by design of the format: one basket of two names and two baskets of one
// name both give "[Alface,Ovo]". A basket that renders as nothing still takes its place between
// commas.
TEST(CestaShow, ListsTakeTheDefaultForm) {
  const Cesta alfaceOvo = cesta({"Alface", "Ovo"}, 3.0);
  struct Case {
    std::vector<Cesta> list;
    const char* text;
  } cases[] = {
      {{}, "[]"},
      {{vandrel::mempty()}, "[]"},
      {{vandrel::mempty(), vandrel::mempty()}, "[,]"},
      {{alfaceOvo}, "[Alface,Ovo]"},
      {{cesta({"Alface"}, 1.0), cesta({"Ovo"}, 2.0)}, "[Alface,Ovo]"},
      {{alfaceOvo, cesta({"", ""}, 0.0), cesta({"X"}, 0.0)}, "[Alface,Ovo,,X]"},
  };
  for (const Case& c : cases) {
    prelude::Text out;
    prelude::showList(c.list, out);
    // The suffix shows that showList leaves the buffer ready for more text.
    out += U"rest";
    EXPECT_EQ(prelude::toUtf8(out), std::string(c.text) + "rest");
    EXPECT_EQ(prelude::toUtf8(prelude::show(c.list)), c.text);
  }
}

// Equality compares the stored names, not the rendered text, so {"Ovo"} and {"Ovo", ""} differ
// although both render as "Ovo".
TEST(CestaEquality, NamesInOrderThenPricesByIeeeEquality) {
  struct Case {
    Cesta a;
    Cesta b;
    bool equal;
  } cases[] = {
      {cesta({"Alface", "Ovo"}, 1.0), cesta({"Alface", "Ovo"}, 1.0), true},
      {cesta({}, 0.0), cesta({}, 0.0), true},
      {cesta({"Alface", "Ovo"}, 1.0), cesta({"Ovo", "Alface"}, 1.0), false},
      {cesta({"Ovo"}, 1.0), cesta({"Ovo", ""}, 1.0), false},
      {cesta({"Ovo", ""}, 1.0), cesta({"Ovo"}, 1.0), false},
      {cesta({}, 1.0), cesta({""}, 1.0), false},
      {cesta({"Ovo"}, 1.0), cesta({"ovo"}, 1.0), false},
      {cesta({"Ovo"}, 1.0), cesta({"Ovo"}, 2.0), false},
      {cesta({"Ovo"}, 0.0), cesta({"Ovo"}, -0.0), true},
      {cesta({"Ovo"}, -0.0), cesta({"Ovo"}, 0.0), true},
      {cesta({"Ovo"}, inf), cesta({"Ovo"}, inf), true},
      {cesta({"Ovo"}, inf), cesta({"Ovo"}, -inf), false},
      {cesta({"Ovo"}, nan), cesta({"Ovo"}, nan), false},
      {cesta({"Ovo"}, nan), cesta({"Ovo"}, 1.0), false},
      {cesta({"Ovo"}, 1.0), cesta({"Ovo"}, nan), false},
      {cesta({"Ovo"}, nan), cesta({"Alface"}, nan), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal)
        << testing::PrintToString(c.a) << " == " << testing::PrintToString(c.b);
    // Checked separately, so that != is the exact negation of == for NaN prices too.
    EXPECT_EQ(c.a != c.b, !c.equal)
        << testing::PrintToString(c.a) << " != " << testing::PrintToString(c.b);
  }
  // One object on both sides: a shortcut for identical addresses would wrongly report it equal to
  // itself.
  const Cesta priced_nan = cesta({"Ovo"}, nan);
  EXPECT_FALSE(priced_nan == priced_nan);
  EXPECT_TRUE(priced_nan != priced_nan);
}

TEST(CestaCombination, NamesLeftThenRightPricesAdded) {
  const Cesta alface = cesta({"Alface"}, 0.1);
  const Cesta ovo = cesta({"Ovo"}, 0.2);
  // The literal is the double that 0.1 + 0.2 yields, one step above 0.3, so a rounded or decimal
  // sum would fail.
  EXPECT_TRUE(sameBasket(alface + ovo, cesta({"Alface", "Ovo"}, 0.30000000000000004)));
  EXPECT_TRUE(sameBasket(vandrel::mappend(alface, ovo), alface + ovo));
  EXPECT_TRUE(sameBasket(ovo + alface, cesta({"Ovo", "Alface"}, 0.30000000000000004)));
  // An empty name is kept in the combined list, even where rendering could drop it.
  EXPECT_TRUE(
      sameBasket(cesta({"a", "b"}, 1.0) + cesta({"", "c"}, 2.0), cesta({"a", "b", "", "c"}, 3.0)));
}

TEST(CestaCombination, SignOfZero) {
  const Cesta negZero = cesta({"x"}, -0.0);
  EXPECT_EQ(bits((negZero + negZero).preco), bits(-0.0));
  // Adding 0.0 to -0.0 gives 0.0, so mempty changes this price's bits; under ordinary equality it
  // is still an identity.
  EXPECT_EQ(bits((vandrel::mempty() + negZero).preco), bits(0.0));
  EXPECT_EQ(bits((negZero + vandrel::mempty()).preco), bits(0.0));
  // All bits clear means positive zero; comparing with 0.0 by == would also accept -0.0.
  EXPECT_EQ(bits(vandrel::mempty().preco), 0u);
  EXPECT_TRUE(vandrel::mempty().produtos.empty());
}

TEST(CestaSconcat, NestsToTheRightWithoutTheIdentity) {
  const std::vector<Cesta> none;
  // With nothing to combine, the first basket must come back unchanged. An extra addition of
  // mempty would turn -0.0 into 0.0.
  for (double preco : {-0.0, nan, 2.5}) {
    const Cesta only = cesta({"a", ""}, preco);
    EXPECT_EQ(bits(vandrel::sconcat(only, none).preco), bits(preco));
    EXPECT_EQ(vandrel::sconcat(only, none).produtos, only.produtos);
  }
  // 0.1 + (0.2 + 0.3) = 0.6, whereas (0.1 + 0.2) + 0.3 = 0.6000000000000001.
  const Cesta a = cesta({"a"}, 0.1), b = cesta({"b", "c"}, 0.2), c = cesta({"d"}, 0.3);
  const Cesta three = vandrel::sconcat(a, std::vector<Cesta>{b, c});
  EXPECT_TRUE(sameBasket(three, a + (b + c)));
  EXPECT_TRUE(sameBasket(three, cesta({"a", "b", "c", "d"}, 0.6)));
  // Two negative zeros sum to -0.0, but a chain ending in mempty would give 0.0.
  EXPECT_EQ(bits(vandrel::sconcat(cesta({}, -0.0), std::vector<Cesta>{cesta({}, -0.0)}).preco),
            bits(-0.0));
}

// The final mempty takes part in the sum, which is why a lone -0.0 totals 0.0 here while sconcat
// keeps it.
TEST(CestaMconcat, NestsToTheRightEndingInTheIdentity) {
  struct Case {
    std::vector<double> precos;
    double total;
  } cases[] = {
      {{}, 0.0},
      {{-0.0}, 0.0},
      {{-0.0, -0.0, -0.0}, 0.0},
      {{12.1, 5.0, 0.0, 88.39}, 105.49},
      {{2.0, 11.0, -2.0}, 11.0},
      {{4.0, -10.0}, -6.0},
      {{0.1, 0.2, 0.3}, 0.6},
      {{inf, -inf}, nan},
  };
  for (const Case& c : cases) {
    std::vector<Cesta> list;
    std::vector<prelude::Text> expectedNames;
    for (std::size_t i = 0; i < c.precos.size(); ++i) {
      // Names grow with the index ("", "n", "nn"), so a basket out of order is noticed even when
      // the total agrees.
      const prelude::Text name(i, U'n');  // the first name is empty
      list.push_back(Cesta{{name, U"x"}, c.precos[i]});
      expectedNames.insert(expectedNames.end(), {name, U"x"});
    }
    EXPECT_TRUE(sameBasket(vandrel::mconcat(list), Cesta{expectedNames, c.total}))
        << c.precos.size() << " baskets";
  }
  const std::vector<Cesta> receipt{cesta({}, 12.1), cesta({}, 5.0), cesta({}, 0.0),
                                   cesta({}, 88.39)};
  // The bit pattern of the double nearest 105.49, which leaves no room for an error in the last
  // place.
  EXPECT_EQ(bits(vandrel::mconcat(receipt).preco), 0x405A5F5C28F5C28Fu);
}

TEST(CestaStimes, DoublingGroupsThePrices) {
  // Dk = D(k-1) <> D(k-1); n = 2^k1 + ... + 2^km gives D(k1) <> (... <> D(km)).
  const double d0 = 0.1, d1 = d0 + d0, d2 = d1 + d1;
  struct Case {
    // The set bits of n choose the terms: 5 = 4 + 1 gives d2 + d0, and 7 = 4 + 2 + 1 gives d2 +
    // (d1 + d0).
    int n;
    double preco;
  } cases[] = {
      {1, d0}, {2, d1}, {3, d1 + d0}, {4, d2}, {5, d2 + d0}, {6, d2 + d1}, {7, d2 + (d1 + d0)},
  };
  for (const Case& c : cases) {
    const Cesta r = vandrel::stimes(c.n, cesta({"Ovo", ""}, d0));
    EXPECT_EQ(bits(r.preco), bits(c.preco)) << c.n;
    // The basket has two names, one of them empty, and both count in each copy.
    EXPECT_EQ(r.produtos.size(), 2u * static_cast<std::size_t>(c.n)) << c.n;
  }
  // 6 = 4 + 2, so the price is 0.4 + 0.2, which rounds to 0.6000000000000001.
  EXPECT_EQ(vandrel::stimes(6, cesta({}, 0.1)).preco, 0.6000000000000001);
  // 10 = 8 + 2 gives 0.8 + 0.2 = 1.0, whereas adding 0.1 ten times one by one gives
  // 0.9999999999999999.
  EXPECT_EQ(vandrel::stimes(10, cesta({}, 0.1)).preco, 1.0);
  EXPECT_TRUE(sameBasket(vandrel::stimes(3, cesta({"Ovo"}, 0.1)),
                         cesta({"Ovo", "Ovo", "Ovo"}, (0.1 + 0.1) + 0.1)));
  // The list repeats as a whole: a, b, a, b, not a, a, b, b.
  EXPECT_EQ(vandrel::stimes(3, cesta({"a", "b"}, 0.0)).produtos,
            names({"a", "b", "a", "b", "a", "b"}));
}

TEST(CestaStimes, OnceIsTheBasketItself) {
  for (double preco : {-0.0, nan}) {
    const Cesta b = cesta({"Ovo"}, preco);
    EXPECT_TRUE(sameBasket(vandrel::stimes(1, b), b));
    // sameBasket accepts any two NaNs, so the bits are compared as well to show that the price was
    // not touched.
    EXPECT_EQ(bits(vandrel::stimes(1u, b).preco), bits(preco));
  }
}

TEST(CestaStimes, AnyIntegralMultiplier) {
  const Cesta b = cesta({"x"}, 1.0);
  EXPECT_EQ(vandrel::stimes(std::int8_t{5}, b).produtos.size(), 5u);
  EXPECT_EQ(vandrel::stimes(std::uint8_t{255}, b).preco, 255.0);
  // The largest value of its type: counting upwards or doubling in std::int8_t itself would
  // overflow.
  EXPECT_EQ(vandrel::stimes(std::int8_t{127}, b).preco, 127.0);
  EXPECT_EQ(vandrel::stimes(std::uint16_t{1000}, b).produtos.size(), 1000u);
  EXPECT_EQ(vandrel::stimes(9LL, b).preco, 9.0);
  // A bool counts as an integral multiplier, with true meaning once.
  EXPECT_TRUE(sameBasket(vandrel::stimes(true, b), b));
}

TEST(CestaStimes, NoNamesRepeatAnyNumberOfTimes) {
  // 2^0 + ... + 2^63 added from the smallest: exact up to 2^53 - 1, then
  // 2^53 + (2^53 - 1) rounds to 2^54 and every later sum is exact.
  const Cesta one = cesta({}, 1.0);
  // Without names there is no list to outgrow memory, so the largest multiplier must succeed.
  // Doubling gets there in 63 steps, where one addition per copy would never finish.
  EXPECT_TRUE(sameBasket(vandrel::stimes(std::numeric_limits<std::uint64_t>::max(), one),
                         cesta({}, 0x1p64)));
  EXPECT_TRUE(sameBasket(vandrel::stimes(std::numeric_limits<std::int64_t>::max(), one),
                         cesta({}, 0x1p63)));
  // A single set bit means doublings alone, with no smaller terms to add and no rounding.
  EXPECT_TRUE(sameBasket(vandrel::stimes(std::uint64_t{1} << 62, one), cesta({}, 0x1p62)));
}

TEST(CestaStimes, FailsBelowOnce) {
  const Cesta b = cesta({"Ovo"}, 1.0);
  auto expectFailure = [](auto run) {
    try {
      run();
      // Reached only if run returns normally; an exception of another type would pass the handler
      // below and fail the test by itself.
      ADD_FAILURE() << "no failure";
    } catch (const prelude::ErrorCall& e) {
      EXPECT_STREQ(e.what(), "stimes: positive multiplier expected");
      EXPECT_EQ(e.location(), "");
    }
  };
  expectFailure([&] { vandrel::stimes(0, b); });
  // The sign must be examined before any conversion to an unsigned type, where -1 would become
  // 2^64 - 1 and look like a huge valid multiplier.
  expectFailure([&] { vandrel::stimes(-1, b); });
  // The minimum has no positive counterpart in its type, so negating it to test the sign would
  // overflow.
  expectFailure([&] { vandrel::stimes(std::numeric_limits<std::int64_t>::min(), b); });
  expectFailure([&] { vandrel::stimes(0u, b); });
  expectFailure([&] { vandrel::stimes(false, b); });
}

TEST(CestaStimes, NameListsBeyondTheMachineFailAtOnce) {
  const std::size_t maxNames = std::vector<prelude::Text>().max_size();
  // More names than the machine's memory can hold, though a vector could index them.
  const std::uint64_t memoryNames = prelude::physicalMemoryBytes() / sizeof(prelude::Text);
  struct Case {
    std::uint64_t n;
    const char* names[3];
    // How many entries of names are in use. The rest are null pointers and must not reach
    // fromUtf8.
    std::size_t count;
  } cases[] = {
      {std::numeric_limits<std::uint64_t>::max(), {"a"}, 1},
      {maxNames + 1, {"a"}, 1},
      {memoryNames + 1, {"a"}, 1},
      {memoryNames / 2 + 1, {"a", "b"}, 2},
      {maxNames / 3 + 1, {"a", "", "c"}, 3},
      // n * 2 wraps to 0 in 64 bits.
      {std::uint64_t{1} << 63, {"a", "b"}, 2},
  };
  // The limit applies to n times the number of names. If memory held 100 text objects, two names
  // would be tried with n = 51, asking for 102.
  for (const Case& c : cases) {
    Cesta b{{}, 1.0};
    for (std::size_t i = 0; i < c.count; ++i) b.produtos.push_back(prelude::fromUtf8(c.names[i]));
    EXPECT_THROW(vandrel::stimes(c.n, b), std::length_error) << c.n;
  }
  // The same refusal must hold for a signed multiplier.
  EXPECT_THROW(vandrel::stimes(std::numeric_limits<std::int64_t>::max(), cesta({"a"}, 1.0)),
               std::length_error);
}

TEST(CestaStimes, RefusesWhatItsNamesAndTheirCharactersCannotFit) {
  const std::uint64_t memory = prelude::physicalMemoryBytes();
  // With a memory of 0, the multipliers derived from it below would shrink to 0 or 1, which no
  // size limit refuses.
  if (memory == 0) GTEST_SKIP() << "the machine's memory is unknown";
  // 4 MiB of characters in one name: their copies, not their text objects,
  // exceed the memory; refused before anything growing with n is allocated.
  const prelude::Text long_(std::size_t{1} << 20, U'x');
  // The extra unit is the terminating character stored with the text, giving 4,194,308 bytes per
  // copy.
  const std::uint64_t longBytes = (long_.size() + 1) * sizeof(char32_t);
  struct Case {
    // Half the memory in copies is already too much, as operands and result exist together: with
    // 16 GiB the third row uses n = 2048, about 8 GiB for the result and as much again for its
    // operands.
    std::uint64_t n;
    std::vector<prelude::Text> produtos;
  } cases[] = {
      {1'000'000, {long_}},
      {memory / longBytes + 1, {long_}},
      {memory / longBytes / 2 + 1, {U"a", long_, U""}},
      // Text objects filling the memory once: the last combination holds its
      // operands beside its result, twice as much.
      {memory / sizeof(prelude::Text), {U"a"}},
      // 2n copies of 64 bytes (a text object and 8 characters) wrap to 128.
      {(std::uint64_t{1} << 57) + 1, {U"1234567"}},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(vandrel::stimes(c.n, Cesta{c.produtos, 1.0}), std::length_error) << c.n;
  }
}

TEST(CestaStimes, NamesInsideTheTextObjectCountNoCharacters) {
  // The rule stimes counts by: a text no longer than an empty text's
  // capacity holds its characters inside itself, a longer one in a buffer.
  const std::size_t inside = prelude::Text().capacity();
  // Tells whether the characters lie outside the object's own bytes. Addresses are compared as
  // integers because ordering unrelated pointers with < has no specified result.
  auto ownsBuffer = [](const prelude::Text& t) {
    const auto at = reinterpret_cast<std::uintptr_t>(t.data());
    const auto object = reinterpret_cast<std::uintptr_t>(&t);
    return at < object || at >= object + sizeof t;
  };
  const prelude::Text small(inside, U'x'), large(inside + 1, U'x');
  // Copies are examined because repetition makes copies, and theirs is the storage being counted.
  const prelude::Text smallCopy = small, largeCopy = large;
  EXPECT_FALSE(ownsBuffer(smallCopy));
  EXPECT_TRUE(ownsBuffer(largeCopy));

  const std::uint64_t header = sizeof(prelude::Text), unit = sizeof(char32_t);
  struct Case {
    std::vector<prelude::Text> produtos;
    // One header per name, plus a buffer for a long name: large has inside + 1 characters and a
    // terminator, hence inside + 2 units. With inside = 3 and 4-byte characters that is 20 bytes
    // beyond the header.
    std::uint64_t bytes;
  } cases[] = {
      {{}, 0},
      {{U""}, header},
      {{small}, header},
      {{large}, header + (inside + 2) * unit},
      {{U"", large, prelude::Text(100, U'y')}, 3 * header + (inside + 2) * unit + 101 * unit},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vandrel::detail::copyBytes(c.produtos), c.bytes) << c.produtos.size();
  }
}

}  // namespace
