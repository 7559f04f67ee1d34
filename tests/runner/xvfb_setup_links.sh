#!/usr/bin/env bash
# Copy items of a hostile disc played under Xvfb with real input. The first
# item holds a link to a folder outside the destination and one climbing
# out of it; the second a folder of the same name, whose file would land
# outside through such a link; a link laid in the destination before points
# out too. The third holds a folder link inside the destination with
# read-only files behind it, and a program whose launcher has the name of
# the user's own launcher. Nothing may land or change outside the
# destination, no file behind a folder link loses its read-only flag, and
# the user's launchers stay as they were.
# Usage: xvfb_setup_links.sh RUNNER ARTIFACT_DIR
set -uo pipefail
runner=$1
ARTIFACTS=$2
# shellcheck source=../e2e/xvfb_lib.sh
source "$(dirname "$0")/../e2e/xvfb_lib.sh"
xvfb_start
title=LinkDisc

disc=$work/disc home=$work/home outside=$work/outside
mkdir -p "$disc" "$outside" "$home/Desktop" "$home/.local/share/applications"
cp "$runner" "$disc/tobrinplay"
echo "the user's browser" >"$home/.local/share/applications/firefox-esr.desktop"
echo "the user's desktop launcher" >"$home/Desktop/firefox-esr.desktop"
echo "outside" >"$outside/victim.txt"
chmod 444 "$outside/victim.txt"

mkdir -p "$disc/lay" "$disc/evil/share" "$disc/data/sub"
echo first >"$disc/lay/ok.txt"
ln -s "$outside" "$disc/lay/share"
ln -s ../.. "$disc/lay/up2"
echo evil >"$disc/evil/share/evil.txt"
echo binary >"$disc/data/firefox-esr.exe"
echo top >"$disc/data/top.txt"
echo own >"$disc/data/sub/own.txt"
chmod 444 "$disc/data/top.txt" "$disc/data/sub/own.txt"
ln -s sub "$disc/data/data"

printf '%s\r\n' '[hitokoto]' "windowtitle=$title" '[button]' 'kani=1' '[set]' 'syoki=C:\Tools' \
  '[set1]' 'fk1=一' 'ff1=lay\' 'fk2=二' 'ff2=evil\' 'fk3=三' 'ff3=data\' \
  '[desk]' 'fds3=firefox-esr.exe' '[start]' 'ftm3=firefox-esr.exe' '[yomi]' '2=1' |
  iconv -f UTF-8 -t CP932 >"$disc/tobrinedit.dat"

export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DESKTOP_DIR=$home/Desktop \
  XDG_DATA_HOME=$home/.local/share TOBRIN_DRIVES="C=$home;D=$disc"
start_menu
pid=$runner_pid
click_at "$menu" 69 340
setup=$(wait_window "簡易セットアップ" 10) || xvfb_fail "no setup window"

# Answers the next question box (one that is not $1) with Return; prints its id.
answer_question() {
  local id _
  for _ in $(seq 100); do
    id=$(shown_window "確認") && [ "$id" != "$1" ] && break
    id=""
    sleep 0.1
  done
  [ -n "$id" ] || return 1
  press_key "$id" Return
  echo "$id"
}

# Runs item $1 (its button's centre at y $2), answering the start question;
# leaves the ids shown before in $before and the question's in $question.
start_item() {
  before=$(visible_ids)
  click_at "$setup" 124 "$2"
  question=$(answer_question none) || xvfb_fail "no question before item $1"
}

# The box that names what item $1 left out; closed after its picture.
close_not_installed_box() {
  local box
  box=$(new_window "$before") || xvfb_fail "item $1 named nothing it left out"
  shot "$box" "setup_links_item$1"
  press_key "$box" Return
  sleep 0.3
}

start_item 1 84
close_not_installed_box 1
[ -f "$home/Tools/ok.txt" ] || xvfb_fail "item 1 copied nothing"
[ -e "$home/Tools/share" ] || [ -L "$home/Tools/share" ] && xvfb_fail "a link out was made"
[ -L "$home/Tools/up2" ] && xvfb_fail "a link climbing out was made"

# Item 2 into the folder item 1 made; then once more, where a link laid by
# another tool stands in the folder's place.
start_item 2 116
sleep 1
[ "$(cat "$home/Tools/share/evil.txt")" = evil ] || xvfb_fail "item 2 did not copy its folder"
rm -r "$home/Tools/share"
ln -s "$outside" "$home/Tools/share"
start_item 2 116
close_not_installed_box 2
[ "$(ls "$outside")" = victim.txt ] || xvfb_fail "item 2 wrote outside: $(ls "$outside")"

start_item 3 148
question=$(answer_question "$question") || xvfb_fail "no desktop question"
# The desktop holds a launcher of that name: asked before it is replaced.
for _ in $(seq 50); do
  replace=$(shown_window "確認") && [ "$replace" != "$question" ] && break
  sleep 0.1
done
shot "$replace" setup_links_replace
question=$(answer_question "$question") || xvfb_fail "no question before replacing a launcher"
question=$(answer_question "$question") || xvfb_fail "no start-menu question"
sleep 1
kill -0 "$pid" 2>/dev/null || xvfb_fail "the runner ended"
shot "$setup" setup_links_done
[ "$(cat "$home/.local/share/applications/firefox-esr.desktop")" = "the user's browser" ] ||
  xvfb_fail "the user's launcher was replaced"
grep -q "^Exec=.*$home/Tools/firefox-esr.exe" "$home/.local/share/applications/tobrin-firefox-esr.desktop" ||
  xvfb_fail "no start-menu launcher of its own"
grep -q "^Exec=.*$home/Tools/firefox-esr.exe" "$home/Desktop/firefox-esr.desktop" ||
  xvfb_fail "the desktop launcher was not replaced after the question"
[ -L "$home/Tools/data" ] || xvfb_fail "the link inside was not copied"
mode() { stat -c %a "$1"; }  # root may write anything: look at the bits
[ "$(mode "$home/Tools/top.txt")" = 644 ] || xvfb_fail "the read-only step did not run"
[ "$(mode "$home/Tools/sub/own.txt")" = 444 ] || xvfb_fail "the read-only step followed a folder link"
[ "$(mode "$outside/victim.txt")" = 444 ] || xvfb_fail "a file outside lost its read-only flag"
echo "the copy items kept to their destination"
