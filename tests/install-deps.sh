#!/usr/bin/env bash
# scripts/install-deps against stand-ins for dpkg-query, id, sudo and apt-get, found
# on a PATH that holds nothing else but grep and env: who installs the missing
# packages (root itself, or sudo), and what a user without either is told.
set -u
script="$1/scripts/install-deps"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# One folder of stand-ins per case; each records its calls, a line each, in calls.
# run CASE UID INSTALLED WITH_SUDO: the script's status, its output in CASE/output.
run() {
  local folder="$scratch/$1" uid="$2" installed="$3" with_sudo="$4"
  mkdir -p "$folder/bin"
  ln -s "$(command -v grep)" "$folder/bin/grep"
  ln -s "$(command -v env)" "$folder/bin/env"
  printf '#!/bin/bash\necho %s\n' "$uid" >"$folder/bin/id"
  if [ "$installed" = yes ]; then
    printf '#!/bin/bash\nprintf "install ok installed"\n' >"$folder/bin/dpkg-query"
  else
    printf '#!/bin/bash\nexit 1\n' >"$folder/bin/dpkg-query"
  fi
  printf '#!/bin/bash\necho "apt-get $*" >>"%s/calls"\n' "$folder" >"$folder/bin/apt-get"
  if [ "$with_sudo" = yes ]; then
    printf '#!/bin/bash\necho sudo >>"%s/calls"\nexec "$@"\n' "$folder" >"$folder/bin/sudo"
  fi
  chmod +x "$folder/bin/"*
  touch "$folder/calls"
  PATH="$folder/bin" "$BASH" "$script" >"$folder/output" 2>&1
}

# Root installs with apt-get itself; sudo is not needed.
run root 0 no no || fail "as root: status $?: $(cat "$scratch/root/output")"
[ "$(cut -d' ' -f1-2 "$scratch/root/calls")" = "apt-get update
apt-get install" ] || fail "as root, the calls: $(cat "$scratch/root/calls")"
grep -q '^apt-get install .*build-essential.*dbus-daemon$' "$scratch/root/calls" \
  || fail "as root, not every missing package installed: $(cat "$scratch/root/calls")"

# Another user goes through sudo for each apt-get.
run user 1000 no yes || fail "through sudo: status $?: $(cat "$scratch/user/output")"
[ "$(cut -d' ' -f1-2 "$scratch/user/calls")" = "sudo
apt-get update
sudo
apt-get install" ] || fail "through sudo, the calls: $(cat "$scratch/user/calls")"

# Without root or sudo nothing runs; the message names the packages and the ways out.
if run nosudo 1000 no no; then
  fail "without root or sudo the script succeeded"
fi
output="$scratch/nosudo/output"
[ ! -s "$scratch/nosudo/calls" ] || fail "without root or sudo, called: $(cat "$scratch/nosudo/calls")"
grep -q 'not found' "$output" && fail "without root or sudo: $(cat "$output")"
for words in 'build-essential' 'dbus-daemon' 'as root' 'install sudo'; do
  grep -q "$words" "$output" || fail "without root or sudo, the message lacks \"$words\": $(cat "$output")"
done

# With nothing missing, no one needs root.
run complete 1000 yes no || fail "with everything installed: status $?: $(cat "$scratch/complete/output")"
[ ! -s "$scratch/complete/calls" ] || fail "with everything installed, called: $(cat "$scratch/complete/calls")"
grep -q 'everything is installed' "$scratch/complete/output" \
  || fail "with everything installed: $(cat "$scratch/complete/output")"

[ "$failures" -eq 0 ] && echo "install-deps: ok"
exit "$failures"
