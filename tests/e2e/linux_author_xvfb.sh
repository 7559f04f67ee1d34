#!/usr/bin/env bash
# The road a Linux author takes, with the drive map a desktop gives (no
# TOBRIN_DRIVES): a target and setup sources browsed, a destination typed
# as "~/AuditInstall", all shown as Linux paths (screenshots); the saved
# file holds what the drive forms of the same choices always gave. The
# runner's setup window shows the destination as a Linux path and closes
# on Esc without a window manager; both programs' windows carry their
# class and icon.
# Usage: linux_author_xvfb.sh BIN_DIR ARTIFACT_DIR
set -uo pipefail
bin=$1
export ARTIFACTS=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_lib.sh"
xvfb_need zip xprop
xvfb_start

unset TOBRIN_DRIVES
export HOME=$work/home
disc=$work/disc
mkdir -p "$HOME" "$disc/data" "$disc/pkg" "$work/src"
printf '#!/bin/sh\n' >"$disc/hello.sh"
echo "data" >"$disc/data/a.txt"
echo "tool" >"$work/src/readme.txt"
(cd "$work/src" && zip -q "$disc/pkg/app.zip" readme.txt) || xvfb_fail "zip"
cp "$bin/tobrinedit" "$bin/tobrinplay" "$bin/Unzip32.dll" "$disc/"
cd "$disc" || exit 1

key() { ini_value "$disc/tobrinedit.dat" "$1" "$2"; }
replace_text() {  # window, X Y of the box, text
  click_at "$1" "$2" "$3"
  xdotool key ctrl+a
  type_into "$1" "$4"
}
choose_in_new_window() {  # window, X Y of the button that opens it, path typed
  local before chooser
  before=$(visible_ids)
  click_at "$1" "$2" "$3"
  chooser=$(new_window "$before") || xvfb_fail "no chooser opened"
  type_into "$chooser" "$4"
  press_key "$chooser" Return
  for _ in $(seq 50); do xwininfo -id "$chooser" 2>/dev/null | grep -q IsViewable || break; sleep 0.1; done
}
expect_class_and_icon() {  # window, class
  local class icon
  class=$(xprop -id "$1" WM_CLASS)
  [ "$class" = "WM_CLASS(STRING) = \"$2\", \"$2\"" ] || xvfb_fail "window class: $class"
  icon=$(xprop -id "$1" -f _NET_WM_ICON 32c _NET_WM_ICON | head -c 60)
  [[ "$icon" =~ =\ [1-9][0-9]*,\ [1-9] ]] || xvfb_fail "no window icon: $icon"
}

run_bg "$work/editor.log" ./tobrinedit
main=$(wait_window "Tobrin EX") || xvfb_fail "the editor's main window never mapped"
expect_class_and_icon "$main" tobrinedit
grep -q '^StartupWMClass=tobrinedit$' "$here/../../data/tobrinedit.desktop" ||
  xvfb_fail "the desktop entry names another window class"

# The page editor: row 1's target chosen in the file dialog.
click_at "$main" 60 48
page=$(wait_window "メニューの編集(１ページ目)") || xvfb_fail "the page editor did not open"
replace_text "$page" 136 42 "Hello"
choose_in_new_window "$page" 456 44 "$disc/hello.sh"
shot "$page" linux_page_editor
click_at "$page" 365 612
wait_window_gone "メニューの編集(１ページ目)" || xvfb_fail "the page editor stayed open"

# The simple setup: a folder and an archive browsed, the destination typed.
click_at "$main" 60 136
f6=$(wait_window "簡易セットアップの設定") || xvfb_fail "the setup dialog did not open"
replace_text "$f6" 70 42 "データ"
choose_in_new_window "$f6" 322 42 "$disc/data"
replace_text "$f6" 70 66 "ツール"
click_at "$f6" 355 66  # archive box
choose_in_new_window "$f6" 322 66 "$disc/pkg/app.zip"
replace_text "$f6" 100 404 "~/AuditInstall"
shot "$f6" linux_setup_dialog
click_at "$f6" 712 434
wait_window_gone "簡易セットアップの設定" || xvfb_fail "the setup dialog stayed open"

click_at "$main" 284 232  # save beside the editor
for _ in $(seq 50); do [ -s "$disc/autorun.inf" ] && break; sleep 0.1; done
# What the drive forms of these choices have always been saved as.
[ "$(key path1 1)" = "hello.sh" ] || xvfb_fail "target: '$(key path1 1)'"
[ "$(key set1 ff1)" = 'data\' ] || xvfb_fail "folder source: '$(key set1 ff1)'"
[ "$(key set1 ff2)" = 'pkg\app.zip' ] || xvfb_fail "archive source: '$(key set1 ff2)'"
[ "$(key set1 af2)" = "1" ] || xvfb_fail "archive flag: '$(key set1 af2)'"
[ "$(key set syoki)" = 'C:\AuditInstall' ] || xvfb_fail "destination: '$(key set syoki)'"

# The runner: its setup window shows ~/AuditInstall and Esc closes it.
run_bg "$work/runner.log" ./tobrinplay
menu=$(wait_window "セットアップ" 20) || xvfb_fail "the menu never mapped"
expect_class_and_icon "$menu" tobrinplay
click_at "$menu" 52 332  # 簡易セットアップ
setup=$(wait_window "簡易セットアップ") || xvfb_fail "the setup window did not open"
shot "$setup" linux_runner_setup
press_key "$setup" Escape
wait_window_gone "簡易セットアップ" || xvfb_fail "Esc left the setup window open"
echo "Linux paths shown and typed; the saved file as the drive forms gave it"
