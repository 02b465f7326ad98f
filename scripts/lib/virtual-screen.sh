# start_virtual_screen WIDTH HEIGHT LOG: starts Xvfb in true colour on a free display
# number and exports DISPLAY once it answers; its process id is left in screen_pid.
# Xvfb picks the number itself (-displayfd), so runs started together never share one.
start_virtual_screen() {
  local number_file="$3.display" _
  Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3>"$number_file" >"$3" 2>&1 &
  screen_pid=$!
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$number_file")"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

# shown_program_window: the id of the program's main window once it is shown, or
# nothing: the first of its top-level windows (the hidden palette is one too) that
# is viewable. Needs xwininfo (x11-utils).
shown_program_window() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk '/\("BorvaneMarkdown" "BorvaneMarkdown"\)/ { print $1 }'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
      echo "$id"
      return
    fi
  done
}
