#!/usr/bin/env bash
# The two roads of the entry point: "--selftest" as a whole argument anywhere runs
# the report alone (nothing on standard error, status from the run); anything else,
# including "--selftest=1", takes the application road, which keeps running with
# its window until it is stopped.
set -u
app="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for args in "--selftest" "notes.md --selftest --preferences" "--preferences notes.md --selftest"; do
  # shellcheck disable=SC2086
  "$app" $args >"$scratch/out" 2>"$scratch/err"
  status=$?
  [ "$status" -eq 0 ] || fail "[$args] exit status $status"
  [ ! -s "$scratch/err" ] || fail "[$args] wrote to standard error: $(head -c 200 "$scratch/err")"
  [ "$(head -n 1 "$scratch/out")" = "Borvane Markdown self-test" ] || fail "[$args] no title line"
  tail -n 1 "$scratch/out" | grep -q -E '^PASS — [0-9]+ checks$' || fail "[$args] no PASS summary"
done

# A home with no settings and no themes of its own has none after the runs above.
left=$(find "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" -mindepth 1 2>/dev/null)
[ -z "$left" ] || fail "the self-test left in an empty home: $left"

# One with settings and a theme of its own keeps them byte for byte.
settings="$XDG_CONFIG_HOME/BorvaneMarkdown/settings.json"
theme="$XDG_DATA_HOME/BorvaneMarkdown/Themes/mine.ravindel-theme"
mkdir -p "$(dirname "$settings")" "$(dirname "$theme")"
printf '{\n    "BorvaneMarkdown.fontSize": 18\n}\n' >"$settings"
printf ':root { --qz-background: #101010; }\n' >"$theme"
before=$(cd "$XDG_CONFIG_HOME/.." && find config data -print0 | sort -z | xargs -0 sha256sum 2>/dev/null; find config data | sort)
"$app" --selftest >/dev/null 2>&1
after=$(cd "$XDG_CONFIG_HOME/.." && find config data -print0 | sort -z | xargs -0 sha256sum 2>/dev/null; find config data | sort)
[ "$before" = "$after" ] || fail "the self-test changed a home's own settings or themes"

for args in "--selftest=1" "--SELFTEST" "--selftests"; do
  # shellcheck disable=SC2086
  out=$(timeout 3 "$app" $args 2>/dev/null)
  status=$?
  case "$out" in
    *"self-test"*) fail "[$args] ran the self-test" ;;
  esac
  # Still running when stopped: the application road.
  [ "$status" -eq 124 ] || fail "[$args] ended by itself with status $status"
done

[ "$failures" -eq 0 ] && echo "entry point roads: ok"
exit "$failures"
