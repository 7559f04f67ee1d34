#!/usr/bin/env bash
# The menu timer's "close" falls due while the simple-setup window and its
# folder chooser are open, under a window manager: the menu stays and the
# program runs on while either is open; once the last one closes, the
# program ends at once.
# Usage: xvfb_timer_waits_for_modals.sh RUNNER ARTIFACT_DIR
set -uo pipefail
runner=$1
ARTIFACTS=$2
# shellcheck source=../e2e/xvfb_lib.sh
source "$(dirname "$0")/../e2e/xvfb_lib.sh"
xvfb_need openbox
xvfb_start
run_bg "$work/openbox.log" openbox
sleep 1
title=TimerDisc
export HOME=$work/home
mkdir -p "$HOME"

disc_with "$runner" tobrinplay
printf '[hitokoto]\r\nwindowtitle=%s\r\n[button]\r\nkani=1\r\n[timer]\r\nenabled=1\r\ntime=3\r\ndousa=2\r\n' \
  "$title" >"$disc/tobrinedit.dat"
started=$(date +%s)
start_menu
click_at "$menu" 69 340  # 簡易セットアップ
setup=$(wait_window "簡易セットアップ" 10) || xvfb_fail "no setup window"
before=$(visible_ids)
click_at "$setup" 224 364  # 参照
chooser=$(new_window "$before") || xvfb_fail "no folder chooser"

alive() { kill -0 "$runner_pid" 2>/dev/null; }
# Past the timer's third tick, twice over.
while [ $(($(date +%s) - started)) -lt 6 ]; do sleep 0.2; done
shot root timer_under_modals
alive || xvfb_fail "the timer ended the program under the setup window and its chooser"
shown_window "$title" >/dev/null || xvfb_fail "the menu vanished under the setup window"

press_key "$chooser" Escape
wait_window_gone_id() {  # id, seconds
  local _
  for _ in $(seq $(($2 * 10))); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
    sleep 0.1
  done
  return 1
}
wait_window_gone_id "$chooser" 5 || xvfb_fail "the chooser did not close"
sleep 1.5
alive || xvfb_fail "the program ended while the setup window was still open"
shown_window "簡易セットアップ" >/dev/null || xvfb_fail "the setup window closed with its chooser"

xdotool windowactivate --sync "$setup" 2>/dev/null
xdotool key alt+F4
for _ in $(seq 20); do
  alive || break
  sleep 0.1
done
alive && xvfb_fail "the program did not end within 2 s of the setup window closing"
echo "the timer waited for the setup window and its chooser, then ended the program"
