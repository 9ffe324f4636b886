# Sourced by the end-to-end tests of a check program run that fails.
# expect_failing_report EXPECTED PROGRAM [ARGUMENT...] runs the program and
# exits 0 when it ends with status 1, writes nothing to standard error and
# prints the report EXPECTED; otherwise it says what differs and exits 1.
# Times vary, so " (T.TTs)" at the end of a line is dropped before comparing.
expect_failing_report() {
  local expected=$1
  shift
  local out_file err_file status actual failed=0
  out_file=$(mktemp)
  err_file=$(mktemp)
  "$@" >"$out_file" 2>"$err_file"
  status=$?
  actual=$(sed -E 's/ \([0-9]+\.[0-9]{2}s\)$//' "$out_file")
  if [ "$status" -ne 1 ]; then
    echo "FAILED: exit status $status, expected 1" >&2
    failed=1
  fi
  if [ -s "$err_file" ]; then
    echo "FAILED: standard error: $(cat "$err_file")" >&2
    failed=1
  fi
  if [ "$actual" != "$expected" ]; then
    echo "FAILED: the report differs:" >&2
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2
    failed=1
  fi
  rm -f "$out_file" "$err_file"
  exit $failed
}
