#!/usr/bin/env bash
# The check tree built against the stub edition: checks_stubs_test.sh PROGRAM PACKAGE_ID
# Every case that calls a placeholder fails with "Exception: " and that
# placeholder's text; the two cases of "Cesta" call none and pass; the run
# ends with exit status 1. Times vary, so " (T.TTs)" at the end of a line is
# dropped before comparing.
set -u
source "$(dirname "$0")/../support/failing_report.sh"
program=$1
package_id=$2

# name:cases:form:line:column, form T for "Test N" and t for "testN"; no
# position for a group that calls no placeholder.
groups=(arvorePossui:3:T:22:16 convertString2MInt:2:T:30:22 frutasDaArvore:2:T:39:18
  eval:3:T:46:8 safeEval:2:T:54:12 functorEval:2:T:64:10 Cesta:2:t:: show:3:t:89:10
  produtosCaros:3:t:97:17 atualizaCatalogo:3:t:106:20 somarCarrinho:3:t:111:17)

expected_report() {
  echo "Testes da Vandrel"
  for g in "${groups[@]}"; do
    IFS=: read -r name count form line column <<<"$g"
    echo "  $name"
    for ((i = 1; i <= count; i++)); do
      # Every result stands in column 12, after the longest "    Test N".
      if [ "$form" == T ]; then label="    Test $i: "; else label="    test$i:  "; fi
      if [ -z "$line" ]; then
        echo "${label}OK"
        continue
      fi
      echo "${label}FAIL"
      echo "      Exception: Prelude.undefined"
      echo "      CallStack (from HasCallStack):"
      echo "        error, called at prelude/src/error.cpp:78:14 in vandrel-prelude-0.1.0.0:Prelude.Error"
      echo "        undefined, called at src/Vandrel:$line:$column in $package_id:Vandrel"
    done
  done
  echo
  echo "26 out of 28 tests failed"
}

expect_failing_report "$(expected_report)" "$program"
