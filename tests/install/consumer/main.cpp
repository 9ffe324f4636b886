// Uses each kind of the module's interface: templates from the headers and
// the library's own operations.
#include <cstdio>
#include <string>
#include <vector>

#include "vandrel/vandrel.hpp"

int main() {
  using namespace vandrel;
  using prelude::Text;

  auto e = Soma(Constante<std::int64_t>(2),
                Mul(Constante<std::int64_t>(3), Constante<std::int64_t>(-4)));
  std::printf("%s\n%lld\n", prelude::toUtf8(prelude::show(e)).c_str(),
              static_cast<long long>(eval(e)));

  auto t = Nó(Folha<Text>(U"0x10"), U"teste", Folha<Text>(U"-5"));
  std::printf("%s\n%lld\n", prelude::toUtf8(prelude::show(convertString2MInt(t))).c_str(),
              static_cast<long long>(*frutasDaArvore(t)));

  std::vector<Cesta> cestas{{{U"a"}, 12.1}, {{}, 5.0}, {{U"b"}, 0.0}, {{U"c"}, 88.39}};
  std::printf("%s\n", somarCarrinho(cestas) == 105.49 ? "105.49" : "another total");
  return 0;
}
