// replaceValues(x, s), the operation <$: the shape of s with x in place of
// each of its values, which are never looked at. It is fmap of a function that
// ignores its argument, so it serves every type with an fmap found by
// argument-dependent lookup.
#pragma once

namespace vandrel {

template <class U, class Structure>
auto replaceValues(const U& x, const Structure& s) {
  return fmap([&x](const auto&) { return x; }, s);
}

}  // namespace vandrel
