#!/usr/bin/env bash
# A disc made with tobrin-makedisc plays where this machine's copies of all
# it carries are missing: in a mount namespace, /dev/null lies over each of
# the host's copies of the disc's libraries and an empty folder over Qt's
# plugin and translation folders (and over xdg-open: a file no program opens
# gets its box). The menu shows, the ZIP item unpacks
# through the disc's archiver library and the setup's folder browser speaks
# Japanese from the disc's catalog. The disc's autorun.sh starts it from
# another folder; a copy without exec bits (as a FAT stick shows its files)
# also without GStreamer plays, leaving the opening's music out.
# Needs root (mount namespaces); skipped (77) without it, unshare or Xvfb.
# Usage: disc_travels_xvfb.sh MAKEDISC SAMPLE_DISC TEST_DATA QT_PLUGINS QT_TRANSLATIONS ARTIFACTS
set -uo pipefail
absolute() { (cd "$(dirname "$1")" && echo "$PWD/$(basename "$1")"); }
makedisc=$(absolute "$1") sample=$(absolute "$2") data=$(absolute "$3")
qt_plugins=$4 qt_translations=$5
export ARTIFACTS=$6
[ "$(id -u)" = 0 ] || { echo "SKIP: hiding the host's libraries needs root"; exit 77; }
unshare -m --propagation private mount --bind /dev/null /dev/null 2>/dev/null ||
  { echo "SKIP: no mount namespace with bind mounts here"; exit 77; }
source "$(dirname "$0")/xvfb_lib.sh"
xvfb_need unzip ldconfig patchelf iconv
xvfb_start
export HOME=$work/home
mkdir -p "$HOME/Desktop" "$work/elsewhere" "$work/empty"

disc=$work/disc
cp -r "$sample" "$disc"
"$makedisc" "$disc" >"$work/makedisc.log" 2>&1 || xvfb_fail "tobrin-makedisc failed"
cat "$work/makedisc.log"
runtime=$disc/tobrinplay-runtime

# No links (FAT and ISO 9660 keep none); every search path is relative.
[ -z "$(find "$disc" -type l)" ] || xvfb_fail "the disc holds links: $(find "$disc" -type l)"
while read -r file; do
  [ "$(head -c 4 "$file")" = $'\177ELF' ] || continue
  case ${file#"$disc"/} in
    tobrinplay-runtime/lib/*) want='$ORIGIN' ;;
    tobrinplay-runtime/plugins/*) want='$ORIGIN/../../lib' ;;
    *) want='$ORIGIN/tobrinplay-runtime/lib' ;;
  esac
  [ "$(patchelf --print-rpath "$file")" = "$want" ] ||
    xvfb_fail "$file searches '$(patchelf --print-rpath "$file")', not '$want'"
done < <(find "$disc" -type f)

# The host's copies of every library the disc carries, found by name, but
# for those that the machine's own libraries (the ones the disc leaves out)
# need themselves: every machine that has those has these.
host_copies() { ldconfig -p | awk -v n="$1" '$1 == n {print $NF}'; }
left_out=$(sed -n 's/^tobrin-makedisc: マシンのものを使うライブラリ: //p' "$work/makedisc.log")
[ -n "$left_out" ] || xvfb_fail "tobrin-makedisc named no library left to the machine"
for name in $left_out; do
  for path in $(host_copies "$name"); do ldd "$path" 2>/dev/null; done
done | awk '$2 == "=>" {print $1}' | sort -u >"$work/machine-needs"
: >"$work/hidden"
kept=()
for lib in "$runtime"/lib/*; do
  name=$(basename "$lib")
  if grep -qx "$name" "$work/machine-needs"; then kept+=("$name"); continue; fi
  copies=$(host_copies "$name")
  [ -n "$copies" ] || xvfb_fail "the host has no $name"
  echo "$copies" >>"$work/hidden"
done
echo "hidden: $(wc -l <"$work/hidden") host copies; kept for the machine's own libraries: ${kept[*]}"
printf '%s\n' "$qt_plugins" "$qt_translations" >>"$work/hidden"
# A desktop without xdg-utils: the box names the file no program opens.
opener=$(command -v xdg-open) && echo "$opener" >>"$work/hidden"
ldconfig -p | awk '$1 ~ /^libgst/ {print $NF}' >"$work/gstreamer"

# Runs a program in a namespace of its own with the listed files hidden.
hidden_run() {  # list, log, program, arguments...
  local list=$1 log=$2
  shift 2
  run_bg "$log" unshare -m --propagation private bash -c '
    list=$1 empty=$2
    shift 2
    while read -r path; do
      if [ -d "$path" ]; then mount --bind "$empty" "$path"; else mount --bind /dev/null "$path"; fi ||
        { echo "cannot hide $path"; exit 3; }
    done <"$list"
    exec "$@"' hide "$list" "$work/empty" "$@"
}
# The menu of the disc; $pid is the runner.
wait_menu() {  # log, what
  local _
  for _ in $(seq 30); do
    menu=$(wait_window "サンプルディスク" 1) && return 0
    kill -0 "$pid" 2>/dev/null || break
  done
  xvfb_fail "$2: the menu never showed"
}
# Ends the runner; the next one's menu is not mistaken for its.
end_runner() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  wait_window_gone "サンプルディスク" 10 || xvfb_fail "the menu stayed after its runner ended"
}
mapped_from() {  # file name -> the paths it is mapped from
  awk -v n="/$1" 'substr($6, length($6) - length(n) + 1) == n {print $6}' "/proc/$pid/maps" | sort -u
}
expect_mapped() {  # file name, folder it must come from
  local where
  where=$(mapped_from "$1")
  [ "$where" = "$2/$1" ] || xvfb_fail "$1 came from '${where:-nowhere}', not $2"
}

# 1. The runner started from another folder, as a program.
cd "$work/elsewhere" || exit 1
hidden_run "$work/hidden" "$work/runner.log" "$disc/tobrinplay"
pid=$last_pid
wait_menu "$work/runner.log" "the disc's runner"
shot "$menu" travels_menu
expect_mapped libQt6Core.so.6 "$runtime/lib"
expect_mapped libqxcb.so "$runtime/plugins/platforms"
before=$(visible_ids)
click_at "$menu" 124 76  # はじめにお読みください: readme.txt
box=$(new_window "$before") || xvfb_fail "a file no program opens showed no box"
shot "$box" travels_no_opener_box
press_key "$box" Return
for _ in $(seq 50); do xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || break; sleep 0.1; done
click_at "$menu" 85 340  # 簡易セットアップ
setup=$(wait_window "簡易セットアップ") || xvfb_fail "the setup window did not open"
click_at "$setup" 124 116  # "サンプルツールを展開 (ZIP)"
question=$(wait_window "確認") || xvfb_fail "the archive item asked nothing"
press_key "$question" Return
wait_file "$HOME/TobrinSample/sample-tool.htm" 10 || xvfb_fail "the ZIP item unpacked nothing"
unzip -Z1 "$sample/setup/tools.zip" | while read -r member; do
  [ -e "$HOME/TobrinSample/$member" ] || echo "$member"
done | grep -q . && xvfb_fail "the archive was not unpacked whole"
expect_mapped Unzip32.dll "$disc"
expect_mapped libarchive.so.13 "$runtime/lib"
question=$(wait_window "確認") || xvfb_fail "no desktop launcher was offered"
press_key "$question" Return
wait_window_gone "確認" || xvfb_fail "the launcher question stayed"
shot "$setup" travels_setup_after_zip
before=$(visible_ids)
click_at "$setup" 224 364  # 参照
browser=$(new_window "$before") || xvfb_fail "参照 opened no folder browser"
shot "$browser" travels_folder_browser
expect_mapped qtbase_ja.qm "$runtime/translations"
end_runner

# 2. Its autostart file, run as desktops and users run it, from elsewhere.
cd "$work/elsewhere" || exit 1
hidden_run "$work/hidden" "$work/autorun.log" sh "$disc/autorun.sh"
pid=$last_pid
wait_menu "$work/autorun.log" "sh autorun.sh"
expect_mapped tobrinplay "$disc"
expect_mapped libQt6Widgets.so.6 "$runtime/lib"
end_runner

# 3. A copy whose files have no exec bits, on a machine without GStreamer:
# the runner starts through the loader and finds its own folder; the
# opening's music is left out without a word.
copy=$work/stick
cp -r "$disc" "$copy"
cp "$data/platform/ui/beep.wav" "$copy/beep.wav"
iconv -f CP932 -t UTF-8 "$disc/tobrinedit.dat" | sed 's/^music=\r$/music=beep.wav\r/' |
  iconv -f UTF-8 -t CP932 >"$copy/tobrinedit.dat"
grep -q $'^music=beep.wav\r$' "$copy/tobrinedit.dat" || xvfb_fail "the opening music was not set"
find "$copy" -type f -exec chmod a-x {} +
cat "$work/hidden" "$work/gstreamer" >"$work/hidden-all"
cd / || exit 1
hidden_run "$work/hidden-all" "$work/stick.log" sh "$copy/autorun.sh"
pid=$last_pid
wait_menu "$work/stick.log" "the copy without exec bits"
shot "$menu" travels_stick_menu
expect_mapped tobrinplay "$copy"
expect_mapped libQt6Core.so.6 "$copy/tobrinplay-runtime/lib"
[ -z "$(mapped_from libgstreamer-1.0.so.0)" ] || xvfb_fail "GStreamer was not hidden"
[ "$(windows_titled "サンプルディスク" | wc -l)" = 1 ] || xvfb_fail "a box came with the menu"
[ -z "$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$menu")" ] ||
  xvfb_fail "another window than the menu is shown"
click_at "$menu" 85 340
setup=$(wait_window "簡易セットアップ") || xvfb_fail "the copy's setup window did not open"
kill -0 "$pid" || xvfb_fail "the runner ended"
echo "the disc played with the host's libraries hidden, from its autorun file and without exec bits"
