#!/usr/bin/env bash
# A TAR item whose destination is the home folder, with members over the
# user's own files (.bashrc, an autostart entry), played through the real
# runner under Xvfb: one question names them before anything is written;
# "No" (Esc) leaves them as they were and names them as not installed
# while the other members come; the item again with "Yes" replaces them.
# Usage: xvfb_archive_over_files.sh RUNNER TAR32_LIBRARY ARTIFACT_DIR
set -uo pipefail
runner=$1 library=$2
ARTIFACTS=$3
# shellcheck source=../e2e/xvfb_lib.sh
source "$(dirname "$0")/../e2e/xvfb_lib.sh"
xvfb_start
xvfb_need tar iconv
title=OverFiles

disc=$work/disc
export HOME=$work/home
mkdir -p "$disc" "$HOME/.config/autostart" "$work/app/.config/autostart" "$work/app/tool"
cp "$runner" "$disc/tobrinplay"
cp "$library" "$disc/"
echo "the user's own" >"$HOME/.bashrc"
echo "the user's own entry" >"$HOME/.config/autostart/evil.desktop"
echo "from the disc" >"$work/app/.bashrc"
echo "from the disc" >"$work/app/.config/autostart/evil.desktop"
echo "new" >"$work/app/tool/new.txt"
tar -C "$work/app" -cf "$disc/app.tar" .bashrc .config tool
sed 's/$/\r/' <<'EOF' | iconv -f UTF-8 -t CP932 >"$disc/tobrinedit.dat"
[hitokoto]
windowtitle=OverFiles
[button]
kani=1
[set]
syoki=C:\
[set1]
fk1=アプリ
ff1=app.tar
af1=1
EOF

start_menu env -C "$disc"
pid=$runner_pid
click_at "$menu" 69 340
setup=$(wait_window "簡易セットアップ" 10) || xvfb_fail "no setup window"

# Answers the start question, then returns the next question's id.
start_item() {
  click_at "$setup" 124 84
  local start
  start=$(wait_window "確認" 10) || xvfb_fail "no question before the item"
  press_key "$start" Return
  wait_other_window "確認" "$start"
}

question=$(start_item) || xvfb_fail "no question before members replace files"
shot "$question" archive_over_files_question
[ "$(cat "$HOME/tool/new.txt" 2>/dev/null)" = "" ] || xvfb_fail "a member was written before the question"
press_key "$question" Escape
report=$(wait_other_window "$title" "$menu") || xvfb_fail "no report of the files left as they were"
shot "$report" archive_over_files_not_installed
press_key "$report" Return
sleep 0.5
[ "$(cat "$HOME/.bashrc")" = "the user's own" ] || xvfb_fail ".bashrc was replaced after No"
[ "$(cat "$HOME/.config/autostart/evil.desktop")" = "the user's own entry" ] ||
  xvfb_fail "the autostart entry was replaced after No"
[ "$(cat "$HOME/tool/new.txt")" = new ] || xvfb_fail "the other members did not come"

question=$(start_item) || xvfb_fail "no question the second time"
press_key "$question" Return
sleep 1
[ "$(cat "$HOME/.bashrc")" = "from the disc" ] || xvfb_fail ".bashrc was not replaced after Yes"
[ -z "$(find "$HOME" -name '.~*')" ] || xvfb_fail "spares were left: $(find "$HOME" -name '.~*')"
kill -0 "$pid" 2>/dev/null || xvfb_fail "the runner ended"
echo "the TAR item asked before replacing the user's files"
