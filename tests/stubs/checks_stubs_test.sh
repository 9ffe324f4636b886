#!/usr/bin/env bash
# The check tree built against the stub edition: checks_stubs_test.sh PROGRAM PACKAGE_ID
# Every case that calls a placeholder fails with "Exception: " and that
# placeholder's text; the two cases of "Cesta" call none and pass; the run
# ends with exit status 1. Times vary, so " (T.TTs)" at the end of a line is
# dropped before comparing.
set -u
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

out_file=$(mktemp)
err_file=$(mktemp)
trap 'rm -f "$out_file" "$err_file"' EXIT
"$program" >"$out_file" 2>"$err_file"
status=$?
actual=$(sed -E 's/ \([0-9]+\.[0-9]{2}s\)$//' "$out_file")

failed=0
if [ "$status" -ne 1 ]; then
  echo "FAILED: exit status $status, expected 1" >&2
  failed=1
fi
if [ -s "$err_file" ]; then
  echo "FAILED: standard error: $(cat "$err_file")" >&2
  failed=1
fi
if [ "$actual" != "$(expected_report)" ]; then
  echo "FAILED: the report differs:" >&2
  diff <(expected_report) <(printf '%s\n' "$actual") >&2
  failed=1
fi
exit $failed
