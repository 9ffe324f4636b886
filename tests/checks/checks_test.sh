#!/usr/bin/env bash
# End-to-end tests of the check program: checks_test.sh CASE PROGRAM
# Times vary, so " (T.TTs)" at the end of a line is dropped before comparing.
set -u
case_name=$1
program=$2

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

normalize() { sed -E 's/ \([0-9]+\.[0-9]{2}s\)$//'; }

# run ARGS...: runs the program; leaves stdout in $out, stderr in $err and the
# exit status in $status
run() {
  local stdout_file stderr_file
  stdout_file=$(mktemp)
  stderr_file=$(mktemp)
  "$@" >"$stdout_file" 2>"$stderr_file"
  status=$?
  out=$(normalize <"$stdout_file")
  err=$(cat "$stderr_file")
  rm -f "$stdout_file" "$stderr_file"
}

expect_same() {  # expect_same WHAT EXPECTED ACTUAL
  [ "$2" == "$3" ] || fail "$1 differs:"$'\n'"$(diff <(printf '%s\n' "$2") <(printf '%s\n' "$3"))"
}

groups=(arvorePossui:3:T convertString2MInt:2:T frutasDaArvore:2:T eval:3:T safeEval:2:T
  functorEval:2:T Cesta:2:t show:3:t produtosCaros:3:t atualizaCatalogo:3:t somarCarrinho:3:t)

# The full report of a passing run: the padding puts every result in column
# 12, after the longest "    Test N".
full_report() {
  echo "Testes da Vandrel"
  for g in "${groups[@]}"; do
    IFS=: read -r name count form <<<"$g"
    echo "  $name"
    for ((i = 1; i <= count; i++)); do
      if [ "$form" == T ]; then echo "    Test $i: OK"; else echo "    test$i:  OK"; fi
    done
  done
  echo
  echo "All 28 tests passed"
}

listing() {
  for g in "${groups[@]}"; do
    IFS=: read -r name count form <<<"$g"
    for ((i = 1; i <= count; i++)); do
      if [ "$form" == T ]; then echo "Testes da Vandrel.$name.Test $i"; else echo "Testes da Vandrel.$name.test$i"; fi
    done
  done
}

case $case_name in
  report)
    run "$program"
    [ "$status" -eq 0 ] || fail "exit status $status"
    [ -z "$err" ] || fail "standard error: $err"
    expect_same report "$(full_report)" "$out"
    ;;
  threads)
    run env TASTY_NUM_THREADS=1 "$program"
    one=$out
    run "$program" -j 8
    expect_same "-j 8 against one thread" "$one" "$out"
    expect_same report "$(full_report)" "$out"
    ;;
  list)
    run "$program" --list-tests
    [ "$status" -eq 0 ] || fail "exit status $status"
    expect_same listing "$(listing)" "$out"
    ;;
  pattern)
    run "$program" -p safeEval
    [ "$status" -eq 0 ] || fail "exit status $status"
    expect_same "pattern run" "$(printf '%s\n' "Testes da Vandrel" "  safeEval" "    Test 1: OK" \
      "    Test 2: OK" "" "All 2 tests passed")" "$out"
    ;;
  failure)
    # The program built with the second safeEval case broken on purpose.
    run "$program" -p safeEval
    [ "$status" -eq 1 ] || fail "exit status $status"
    expect_same "failure report" "$(printf '%s\n' "Testes da Vandrel" "  safeEval" "    Test 1: OK" \
      "    Test 2: FAIL" "      test/Spec:52:" "      Test 2" "      expected: Nothing" \
      "       but got: Just 3" "" "1 out of 2 tests failed")" "$out"
    ;;
  output)
    # A report, a listing or a help that cannot be written is a failure:
    # standard output full, closed, or a pipe that nobody reads any more.
    # (The reader of the pipe has ended before the program starts.)
    exec {gone}> >(:)
    wait $!
    err_file=$(mktemp)
    trap 'rm -f "$err_file"' EXIT
    for args in "" "-l" "--help" "-j 1"; do
      for target in full closed gone; do
        case $target in
          full) "$program" $args >/dev/full 2>"$err_file"; status=$?; reason="No space left on device" ;;
          closed) "$program" $args >&- 2>"$err_file"; status=$?; reason="Bad file descriptor" ;;
          gone) "$program" $args >&"$gone" 2>"$err_file"; status=$?; reason="Broken pipe" ;;
        esac
        [ "$status" -eq 1 ] || fail "'$args' to $target: exit status $status"
        expect_same "'$args' to $target: standard error" \
          "vandrel-checks: cannot write to standard output: $reason" "$(cat "$err_file")"
      done
    done
    ;;
  zero-timeout)
    # Every case times out without running, alike in every run, with the
    # limit as it was written.
    for limit in 0 0ms 0s 0.0000009; do
      expected=$(full_report | sed -E "s/^(    [^:]*: +)OK\$/\\1TIMEOUT\\n      Timed out after $limit/;
        s/^All 28 tests passed\$/28 out of 28 tests failed/")
      for form in "-t $limit" "--timeout=$limit" "-j 1 -t $limit" "env TASTY_TIMEOUT=$limit"; do
        for ((k = 1; k <= 3; k++)); do
          if [[ $form == env* ]]; then run $form "$program"; else run "$program" $form; fi
          [ "$status" -eq 1 ] || fail "$form: exit status $status"
          expect_same "$form report" "$expected" "$out"
        done
      done
    done
    # A case that did not run took no time.
    [[ $("$program" -t 0ms) != *"TIMEOUT ("* ]] || fail "a TIMEOUT line shows a time"
    # Below zero there is no limit at all.
    for form in "-t -1" "--timeout=-0.5ms" "env TASTY_TIMEOUT=-1"; do
      if [[ $form == env* ]]; then run $form "$program"; else run "$program" $form; fi
      [ "$status" -eq 0 ] || fail "$form: exit status $status"
      expect_same "$form report" "$(full_report)" "$out"
    done
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
