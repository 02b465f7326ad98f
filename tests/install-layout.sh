#!/usr/bin/env bash
# A staged install (DESTDIR) of an already built tree: every installed file lands
# under the stage where the build folder's configuration puts it (the program and
# its resources below the prefix, the launcher entry and the icon in the configured
# folders, relative ones below the prefix, absolute ones as they are), nothing else
# is staged, the entry names the program at its final place and passes
# desktop-file-validate, and the staged program finds its resources. Then scratch
# configurations (no build) show that the folder options are obeyed, relative ones
# under the prefix.
#
#   install-layout.sh BUILD SOURCE APPLICATIONS_DIR ICONS_DIR
#
# The last two are the build folder's BORVANE_APPLICATIONS_DIR and BORVANE_ICONS_DIR.
set -u
build="$1"
source="$2"
applications_option="$3"
icons_option="$4"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=/opt/borvane-markdown-staged
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A folder option's final place: a relative one is taken under the prefix.
final_place() {
  case "$1" in
    /*) echo "${1%/}" ;;
    *) echo "$prefix/${1%/}" ;;
  esac
}
applications=$(final_place "$applications_option")
icons=$(final_place "$icons_option")/hicolor/scalable/apps

# A component install keeps its own manifest and folder record, so the build
# folder's install_manifest.txt and install_folders.txt of a real install stay as
# they were for uninstalling.
manifest="$build/install_manifest_Unspecified.txt"
record="$build/install_folders_Unspecified.txt"
rm -f "$manifest" "$record"
# Folders that were there before the install, one of them on the icon's way: the
# install records none of them, and the uninstall leaves them.
icons_above=$(dirname "$icons")
mkdir -p "$stage/opt" "$stage$icons_above"
before=$(cd "$stage" && find . -type d | sort)
if ! DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" --component Unspecified --strip >"$stage.log" 2>&1; then
  cat "$stage.log"
  rm -f "$stage.log"
  echo "FAIL: cmake --install"
  exit 1
fi
rm -f "$stage.log"

# The manifest names the files at their final place: exactly the program, every
# resource, the entry and the icon, each where the configuration puts it.
[ -s "$manifest" ] || fail "no install manifest"
resources=$(cd "$source/Sources/BorvaneMarkdown/Resources" && find . -type f | sed "s|^\.|$prefix/Resources|")
expected=$(printf '%s\n' "$prefix/bin/BorvaneMarkdown" "$resources" "$applications/borvane-markdown.desktop" \
  "$icons/borvane-markdown.svg" | sort)
# The manifest's last line has no line break.
installed=$( (cat "$manifest"; echo) | sed '/^$/d' | sort)
rm -f "$manifest"
unexpected=$(comm -13 <(printf '%s\n' "$expected") <(printf '%s\n' "$installed"))
absent=$(comm -23 <(printf '%s\n' "$expected") <(printf '%s\n' "$installed"))
[ -z "$unexpected" ] || fail "installed where the configuration does not put it: $unexpected"
[ -z "$absent" ] || fail "not installed: $absent"
while IFS= read -r file; do
  [ -e "$stage$file" ] || fail "not staged: $file"
done <<<"$installed"
# Nothing else appeared in the stage either.
staged=$(cd "$stage" && find . -mindepth 1 -not -type d | sed 's/^\.//' | sort)
outside=$(comm -23 <(printf '%s\n' "$staged") <(printf '%s\n' "$installed"))
[ -z "$outside" ] || fail "staged but not in the manifest: $outside"

# The record names, deepest first, exactly the folders the install made.
[ -s "$record" ] || fail "no record of the folders the install made"
made=$(cat "$record" 2>/dev/null)
rm -f "$record"
[ "$made" = "$(printf '%s\n' "$made" | sort -r)" ] || fail "the record is not deepest first: $made"
after=$(cd "$stage" && find . -type d | sort)
new_folders=$(comm -13 <(printf '%s\n' "$before") <(printf '%s\n' "$after") | sed 's/^\.//')
[ "$(printf '%s\n' "$made" | sort)" = "$new_folders" ] \
  || fail "the record ($made) is not the folders the install made ($new_folders)"

root="$stage$prefix"
entry="$stage$applications/borvane-markdown.desktop"
[ -x "$root/bin/BorvaneMarkdown" ] || fail "the program is not executable"

if [ -f "$entry" ]; then
  grep -qx "Exec=\"$prefix/bin/BorvaneMarkdown\" %F" "$entry" || fail "Exec does not name $prefix/bin/BorvaneMarkdown: $(grep '^Exec=' "$entry")"
  grep -qx "Icon=borvane-markdown" "$entry" || fail "no Icon=borvane-markdown"
  grep -qx "StartupWMClass=BorvaneMarkdown" "$entry" || fail "no StartupWMClass=BorvaneMarkdown"
  grep -qx "MimeType=text/markdown;" "$entry" || fail "offers other types than Markdown: $(grep '^MimeType=' "$entry")"
  if command -v desktop-file-validate >/dev/null; then
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
  else
    fail "desktop-file-validate is missing (scripts/install-deps installs it)"
  fi
fi

# The staged copy is an application folder of its own: its self-test reads the
# guide and themes from there.
if [ -x "$root/bin/BorvaneMarkdown" ]; then
  QT_QPA_PLATFORM=offscreen "$root/bin/BorvaneMarkdown" --selftest >"$stage/report" 2>&1 \
    || fail "the staged program's self-test: $(tail -n 3 "$stage/report")"
fi

# The README's uninstall, under the stage: the files, then the recorded folders
# that are empty. Every folder is then as it was before the install.
rm -f "$stage/report"
printf '%s\n' "$installed" | sed "s|^|$stage|" | xargs -d '\n' rm -f
printf '%s\n' "$made" | sed "s|^|$stage|" | xargs -d '\n' rmdir --ignore-fail-on-non-empty
uninstalled=$(cd "$stage" && find . -mindepth 1 | sort)
[ "$uninstalled" = "$(printf '%s\n' "$before" | grep -vx '\.')" ] \
  || fail "the uninstall left the stage as: $uninstalled (before the install: $before)"

# Where a configuration installs to, one destination a line, as its install script
# names them (relative ones under ${CMAKE_INSTALL_PREFIX}).
destinations() {
  rm -rf "$stage/configured"
  cmake -S "$source" -B "$stage/configured" -DBORVANE_BUILD_TESTS=OFF "$@" >"$stage/configure.log" 2>&1 \
    || { fail "configuring with $*: $(tail -n 3 "$stage/configure.log")"; return; }
  grep -ho 'file(INSTALL DESTINATION "[^"]*"' "$stage/configured/Sources/BorvaneMarkdown/cmake_install.cmake" \
    | sed 's/^file(INSTALL DESTINATION "//; s/"$//' | sort -u
}
# shellcheck disable=SC2016
expected='${CMAKE_INSTALL_PREFIX}/Resources
${CMAKE_INSTALL_PREFIX}/bin
${CMAKE_INSTALL_PREFIX}/share/applications
${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/scalable/apps'
found=$(destinations -DCMAKE_INSTALL_PREFIX=/opt/elsewhere)
[ "$found" = "$expected" ] || fail "a prefix in /opt installs to: $found"
# shellcheck disable=SC2016
expected='${CMAKE_INSTALL_PREFIX}/Resources
${CMAKE_INSTALL_PREFIX}/bin
/usr/local/share/applications
/usr/local/share/icons/hicolor/scalable/apps'
found=$(destinations -DBORVANE_APPLICATIONS_DIR=/usr/local/share/applications -DBORVANE_ICONS_DIR=/usr/local/share/icons)
[ "$found" = "$expected" ] || fail "the folder options give: $found"

# Relative folder options are taken under the prefix, whatever folder the
# configuration and the install run in: a staged install of a scratch
# configuration that borrows the built program.
relative="$stage/relative"
mkdir -p "$relative/elsewhere"
if (cd "$relative/elsewhere" && cmake -S "$source" -B "$relative/build" -DBORVANE_BUILD_TESTS=OFF \
  -DBORVANE_APPLICATIONS_DIR=share/applications -DBORVANE_ICONS_DIR=share/icons >"$relative/configure.log" 2>&1); then
  mkdir -p "$relative/build/bin"
  cp "$build/bin/BorvaneMarkdown" "$relative/build/bin/"
  if (cd "$relative/elsewhere" && DESTDIR="$relative/stage" cmake --install "$relative/build" --prefix "$prefix" \
    >"$relative/install.log" 2>&1); then
    staged=$(cd "$relative/stage" && find . -type f | sed 's/^\.//' | sort)
    outside=$(printf '%s\n' "$staged" | grep -v "^$prefix/" || true)
    [ -z "$outside" ] || fail "relative folder options installed outside the prefix: $outside"
    for file in share/applications/borvane-markdown.desktop share/icons/hicolor/scalable/apps/borvane-markdown.svg; do
      [ -f "$relative/stage$prefix/$file" ] || fail "relative folder options: missing $prefix/$file"
    done
  else
    fail "installing with relative folder options: $(tail -n 3 "$relative/install.log")"
  fi
else
  fail "configuring with relative folder options: $(tail -n 3 "$relative/configure.log")"
fi

[ "$failures" -eq 0 ] && echo "install layout: ok"
exit "$failures"
