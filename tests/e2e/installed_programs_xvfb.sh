#!/usr/bin/env bash
# The installed programs where nothing of the author's lies beside them:
# the runner in PREFIX/bin says in a box that its folder holds no
# "tobrinedit.dat" and ends; the editor's save beside itself and its load
# from there ask for the folder and the file, and leave PREFIX/bin alone.
# Usage: installed_programs_xvfb.sh PREFIX ARTIFACT_DIR
set -uo pipefail
prefix=$1
export ARTIFACTS=$2
source "$(dirname "$0")/xvfb_lib.sh"
xvfb_start
bin=$prefix/bin
export HOME=$work/home
mkdir -p "$HOME"
cd "$HOME" || exit 1
listing() { ls -la "$bin"; }
before_bin=$(listing)

start_for_window "tobrinplay" 20 "$work/runner.log" "$bin/tobrinplay" ||
  xvfb_fail "the installed runner showed no box about the missing tobrinedit.dat"
runner=$last_pid
shot "$window_id" installed_no_settings
press_key "$window_id" Return
for _ in $(seq 50); do kill -0 "$runner" 2>/dev/null || break; sleep 0.1; done
kill -0 "$runner" 2>/dev/null && xvfb_fail "the installed runner did not end after its box"

start_for_window "Tobrin EX" 30 "$work/editor.log" "$bin/tobrinedit" ||
  xvfb_fail "the installed editor never mapped"
editor=$window_id
for button in "284 232 保存先" "60 232 読み込み"; do
  read -r x y what <<<"$button"
  before=$(visible_ids)
  click_at "$editor" "$x" "$y"
  dialog=$(new_window "$before") || xvfb_fail "$what: nothing opened"
  name=$(xdotool getwindowname "$dialog")
  case $name in
    確認 | "Tobrin EX") xvfb_fail "$what: a box \"$name\" in place of a chooser" ;;
  esac
  shot "$dialog" "installed_editor_$what"
  press_key "$dialog" Escape
  sleep 0.3
done
[ "$(listing)" = "$before_bin" ] || xvfb_fail "the programs changed $bin"
echo "the installed runner named its empty folder; the installed editor asked where to save and load"
