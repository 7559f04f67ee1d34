#!/usr/bin/env bash
# A movie opening on a real display: the opening window takes the movie's
# size and the movie fills it from corner to corner (a solid blue movie of
# 240 x 180, so every point of the window must be blue); a click on it
# brings the menu. With "openbox" as the fourth argument the same runs
# under a window manager.
# Usage: xvfb_movie_opening.sh RUNNER MEDIA_LIBRARY MOVIE ARTIFACT_DIR [openbox]
set -uo pipefail
runner=$1 media=$2 movie=$3
ARTIFACTS=$4
wm=${5:-}
# shellcheck source=../e2e/xvfb_lib.sh
source "$(dirname "$0")/../e2e/xvfb_lib.sh"
xvfb_need convert import
xvfb_start
if [ -n "$wm" ]; then
  xvfb_need openbox
  run_bg "$work/openbox.log" openbox
  sleep 1
fi
title=MovieDisc

disc_with "$runner" tobrinplay
cp "$media" "$disc/"
cp "$movie" "$disc/intro.avi"
printf '[opening]\r\nenabled=1\r\nsyurui=1\r\nmovie=intro.avi\r\n[hitokoto]\r\nwindowtitle=%s\r\n' \
  "$title" >"$disc/tobrinedit.dat"

run_bg "$work/runner.log" "$disc/tobrinplay"
runner_pid=$last_pid
opening=""
for _ in $(seq 200); do
  for id in $(xdotool search --onlyvisible --pid "$runner_pid" 2>/dev/null); do
    [ "$(window_size "$id")" = "240 180" ] && { opening=$id; break 2; }
  done
  sleep 0.1
done
[ -n "$opening" ] || xvfb_fail "no opening window of the movie's size 240 x 180"

# The colour at client pixel X Y of the window, as "R G B" (0-255).
colour_at() {
  convert "$ARTIFACTS/movie_opening${wm:+_wm}.png" -format \
    '%[fx:int(255*p{'"$1,$2"'}.r)] %[fx:int(255*p{'"$1,$2"'}.g)] %[fx:int(255*p{'"$1,$2"'}.b)]' info:
}
is_movie_blue() {  # R G B near 0x20 0x80 0xE0
  awk -v r="$1" -v g="$2" -v b="$3" \
    'BEGIN { exit !(r < 80 && g > 88 && g < 168 && b > 184) }'
}

shown=""
for _ in $(seq 20); do
  sleep 0.5
  shot "$opening" "movie_opening${wm:+_wm}" >/dev/null
  shown=yes
  for point in "3 3" "120 90" "236 3" "3 176" "236 176" "200 150"; do
    # shellcheck disable=SC2046,SC2086  # "X Y" and "R G B" are split on purpose
    is_movie_blue $(colour_at $point) || { shown=""; break; }
  done
  [ -n "$shown" ] && break
done
# shellcheck disable=SC2086
[ -n "$shown" ] || xvfb_fail "the movie does not fill the opening window: at ${point:-?} it shows $(colour_at $point)"
echo "screenshot: $ARTIFACTS/movie_opening${wm:+_wm}.png"

click_at "$opening" 120 90
wait_window "$title" 10 >/dev/null || xvfb_fail "a click on the movie did not bring the menu"
echo "the movie filled its 240 x 180 window and a click brought the menu"
