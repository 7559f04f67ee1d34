#!/usr/bin/env bash
# tobrin-makedisc on folders it must refuse: each gets a clear message and a
# non-zero status, and the folder stays as it was (no copy left under any
# name). On a disc it made before it replaces its own copies only. The read-
# only and full-disk cases use a mount namespace as root; without root the
# read-only folder is one without write bits and the full disk is skipped.
# Usage: makedisc_bad_folders.sh MAKEDISC SAMPLE_DISC
set -uo pipefail
makedisc=$1 sample=$2

fail() {
  echo "FAIL: $*"
  exit 1
}
# Every name, size, mode and content below a folder.
snapshot() {
  (cd "$1" && find . -printf '%p %s %m %y\n' | LC_ALL=C sort &&
    find . -type f -exec md5sum {} + | LC_ALL=C sort)
}
expect_refusal() {  # case, folder, words the message holds
  local before status
  before=$(snapshot "$2" 2>/dev/null)
  "$makedisc" "$2" >"$work/out" 2>&1
  status=$?
  [ "$status" -ne 0 ] || fail "$1: the status was 0: $(cat "$work/out")"
  grep -qF -- "$3" "$work/out" || fail "$1: the message was: $(cat "$work/out")"
  [ "$(snapshot "$2" 2>/dev/null)" = "$before" ] || fail "$1: the folder changed"
  echo "ok: $1: $(head -n1 "$work/out")"
}
new_disc() {  # folder
  mkdir -p "$(dirname "$1")" && cp -r "$sample" "$1"
  printf '[autorun]\r\nopen=tobrinplay\r\n' >"$1/autorun.inf"
}

# As root: a read-only folder and full disks, in a namespace of their own.
if [ "${1:-}" = "--namespace" ]; then
  makedisc=$2 sample=$3 work=$4
  new_disc "$work/ro/disc"
  mount --bind "$work/ro" "$work/ro" && mount -o remount,bind,ro "$work/ro" ||
    fail "could not make a read-only folder"
  expect_refusal "a read-only folder" "$work/ro/disc" "書き込めません"
  mkdir -p "$work/small" "$work/few"
  mount -t tmpfs -o size=8m tobrin-small "$work/small" || fail "no tmpfs"
  new_disc "$work/small/disc"
  expect_refusal "a disk without room" "$work/small/disc" "の空きが足りません。フォルダーは元のまま"
  # Room enough, but the files run out mid-way: the copy fails late.
  mount -t tmpfs -o size=400m,nr_inodes=40 tobrin-few "$work/few" || fail "no tmpfs"
  new_disc "$work/few/disc"
  expect_refusal "a disk full mid-way" "$work/few/disc" "元のまま"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-makedisc.XXXXXX")
trap 'rm -rf "$work"' EXIT

expect_refusal "no such folder" "$work/nowhere" "がありません"
touch "$work/plain-file"
expect_refusal "a file, not a folder" "$work/plain-file" "フォルダーではありません"
mkdir -p "$work/unsaved" && cp "$sample/readme.txt" "$work/unsaved/"
expect_refusal "a folder the editor never saved into" "$work/unsaved" "tobrinedit.dat がありません"

# The author's files under names the disc would use stay the author's.
new_disc "$work/own-autorun"
printf '#!/bin/sh\necho the author\n' >"$work/own-autorun/autorun.sh"
expect_refusal "the author's autorun.sh" "$work/own-autorun" "tobrin-makedisc が置いたものではない"
new_disc "$work/windows-dll"
printf 'MZ\x90\x00 a Windows library' >"$work/windows-dll/Unzip32.dll"
expect_refusal "a Windows Unzip32.dll" "$work/windows-dll" "Unzip32.dll」は tobrin-makedisc"
new_disc "$work/own-folder"
mkdir "$work/own-folder/tobrinplay-runtime" && echo notes >"$work/own-folder/tobrinplay-runtime/a.txt"
expect_refusal "the author's folder of the runtime's name" "$work/own-folder" "tobrinplay-runtime」は"

if [ "$(id -u)" = 0 ] && unshare -m --propagation private mount --bind /dev/null /dev/null 2>/dev/null; then
  unshare -m --propagation private bash "$0" --namespace "$makedisc" "$sample" "$work" || exit 1
else
  new_disc "$work/ro/disc"
  chmod a-w "$work/ro/disc"
  expect_refusal "a read-only folder" "$work/ro/disc" "書き込めません"
  chmod u+w "$work/ro/disc"
  echo "skipped: the full disks (they need root)"
fi

# A disc made twice: the second run replaces its own copies; the author's
# files (autorun.inf among them) stay byte for byte; nothing is left over.
disc=$work/twice
new_disc "$disc"
authors=$(cd "$disc" && find . -type f -exec md5sum {} + | LC_ALL=C sort)
"$makedisc" "$disc" >"$work/out" 2>&1 || fail "the first run failed: $(cat "$work/out")"
echo stale >"$disc/tobrinplay-runtime/lib/libstale.so.1"
"$makedisc" "$disc" >"$work/out" 2>&1 || fail "the second run failed: $(cat "$work/out")"
grep -q "MB" "$work/out" || fail "the runtime's size was not reported: $(cat "$work/out")"
[ ! -e "$disc/tobrinplay-runtime/lib/libstale.so.1" ] || fail "the old runtime was kept"
[ -z "$(find "$disc" -maxdepth 1 -name '.tobrin-makedisc.*')" ] || fail "a spare copy was left"
while read -r sum name; do
  [ "$(md5sum <"$disc/$name" | cut -d' ' -f1)" = "$sum" ] || fail "$name changed"
done <<<"$authors"
echo "ok: a disc made twice keeps the author's files and replaces its own"
