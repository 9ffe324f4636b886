#!/usr/bin/env bash
# The failure text of every check case: failure_texts_test.sh PROGRAM
# PROGRAM is the check tree built with every assertion made against the case's
# actual value changed (wrong_actual.hpp), so each case fails on its own
# assertion. Its whole report must be the one the table below describes.
set -u
source "$(dirname "$0")/../support/failing_report.sh"
program=$1

# Every assertion of the tree is recorded in this file.
file=test/Spec

# group|case|line|prefix|expected|but got, in tree order. The expected value
# is the tree's own; the actual one is the module's result as wrong_actual.hpp
# changes it.
table='arvorePossui|Test 1|27|Test 1|False|True
arvorePossui|Test 2|28|Test 2|True|False
arvorePossui|Test 3|29|Test 3|False|True
convertString2MInt|Test 1|34|Test 1|Nó (Nó (Folha (Just 10)) (Just 1) (Folha Nothing)) (Just 0) (Folha Nothing)|Nó (Nó (Folha (Just 11)) (Just 2) (Folha (Just 0))) (Just 1) (Folha (Just 0))
convertString2MInt|Test 2|35|Test 2|Nó (Nó (Folha (Just 10)) (Just 1) (Folha (Just 67))) (Just 0) (Folha (Just 4))|Nó (Nó (Folha (Just 11)) (Just 2) (Folha (Just 68))) (Just 1) (Folha (Just 5))
frutasDaArvore|Test 1|39|Test 1|Just 11|Just 12
frutasDaArvore|Test 2|40|Test 2|Just 0|Just 1
eval|Test 1|45|Test 1|5|6
eval|Test 2|46|Test 2|-4|-3
eval|Test 3|47|Test 3|10|11
safeEval|Test 1|51|Test 1|Just 3|Just 4
safeEval|Test 2|52|Test 2|Nothing|Just 0
functorEval|Test 1|56|Test 1|Div (Constante 10) (Constante 4)|Div (Constante 11) (Constante 5)
functorEval|Test 2|57|Test 2|Div (Constante 9) (Constante 3)|Div (Constante 10) (Constante 4)
Cesta|test1|61|Test 1|notebook|notebook,!
Cesta|test2|62|Test 2|notebook,Abacaxi|notebook,Abacaxi,!
show|test1|67|Test 1|"Alface,Ovo,Repolho"|"Alface,Ovo,Repolho!"
show|test2|68|Test 2|""|"!"
show|test3|69|Test 3|"Foo"|"Foo!"
produtosCaros|test1|73|Test 1|Alface,Ovo|Alface,Ovo,!
produtosCaros|test2|74|Test 2|Cenoura|Cenoura,!
produtosCaros|test3|75|Test 3||!
atualizaCatalogo|test1|80|Test 1|[Alface,Ovo,Repolho]|[Alface,Ovo,Repolho,!]
atualizaCatalogo|test2|81|Test 2|[Cenoura,Carne]|[Cenoura,Carne,!]
atualizaCatalogo|test3|82|Test 3|[Cenoura]|[Cenoura,!]
somarCarrinho|test1|86|Test 1|11.0|12.0
somarCarrinho|test2|87|Test 2|-6.0|-5.0
somarCarrinho|test3|88|Test 3|105.49|106.49'

expected_report() {
  echo "Testes da Vandrel"
  local last=
  while IFS='|' read -r group name line prefix expected actual; do
    [ "$group" == "$last" ] || echo "  $group"
    last=$group
    # Every result stands in column 12, after the longest "    Test N".
    printf '%-12sFAIL\n' "    $name: "
    echo "      $file:$line:"
    echo "      $prefix"
    echo "      expected: $expected"
    echo "       but got: $actual"
  done <<<"$table"
  echo
  echo "28 out of 28 tests failed"
}

expect_failing_report "$(expected_report)" "$program"
