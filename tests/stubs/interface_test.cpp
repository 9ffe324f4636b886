// What the stub edition lacks is not declared: the mapping over trees, the
// variants and the inner functions of the completed edition.
#include <cstdint>
#include <optional>
#include <vector>

#include "vandrel/vandrel.hpp"

namespace vandrel {

// Each of these would clash with a declaration of the same name.
inline constexpr int convertString2MInt_ = 0;
inline constexpr int frutasDaArvore_ = 0;
inline constexpr int produtosCaros2 = 0;
inline constexpr int produtosCaros3 = 0;

}  // namespace vandrel

namespace vandrel::detail {

// The text-to-integer reader.
inline constexpr int lerInteiro = 0;

}  // namespace vandrel::detail

namespace {

// Found through the argument's namespace when declared for trees.
template <class Tree>
concept mappable = requires(const Tree& t) {
  fmap([](int x) { return x; }, t);
};

// Without it, replaceValues over a tree cannot be instantiated either.
static_assert(!mappable<vandrel::Arvore<int>>);
// The same detection finds the mapping over expressions.
static_assert(mappable<vandrel::Expressão<int>>);

}  // namespace
