#!/usr/bin/env bash
# The runner started in a folder without "tobrinedit.dat" (as from a
# terminal or the desktop's menu): a box names its folder, and once it is
# answered the program ends without showing any other window.
# Usage: xvfb_no_settings.sh RUNNER ARTIFACT_DIR
set -uo pipefail
runner=$1
ARTIFACTS=$2
# shellcheck source=../e2e/xvfb_lib.sh
source "$(dirname "$0")/../e2e/xvfb_lib.sh"
xvfb_start

folder=$work/no-disc
mkdir -p "$folder" "$work/elsewhere"
cp "$runner" "$folder/tobrinplay"
cd "$work/elsewhere" || exit 1
start_for_window "tobrinplay" 20 "$work/runner.log" "$folder/tobrinplay" ||
  xvfb_fail "no box about the missing tobrinedit.dat"
box=$window_id
runner_pid=$last_pid
shot "$box" no_settings
[ "$(xdotool search --onlyvisible --pid "$runner_pid" 2>/dev/null | wc -l)" -le 2 ] ||
  xvfb_fail "the runner showed more than its box"
press_key "$box" Return
for _ in $(seq 50); do
  kill -0 "$runner_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$runner_pid" 2>/dev/null && xvfb_fail "the runner did not end after its box"
wait "$runner_pid"
status=$?
[ "$status" -ne 0 ] || xvfb_fail "the runner ended as if it had played a menu"
echo "the runner said that $folder holds no tobrinedit.dat and ended ($status)"
