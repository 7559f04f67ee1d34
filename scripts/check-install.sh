#!/usr/bin/env bash
# CI: the installed programs. Installs a build into a temporary prefix,
# plays the sample disc with the installed runner under Xvfb, then builds
# the Debian package and checks it.
# Usage: scripts/check-install.sh [build-folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-release}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tobrin-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
desktop-file-validate "$tmp/prefix/share/applications/tobrinedit.desktop"
bash "$root/tests/e2e/installed_runner_xvfb.sh" "$tmp/prefix" "$root/examples/sample-disc" \
  "$build/artifacts"

# The installed tobrin-makedisc makes a disc of the installed runner and
# libraries, with search paths relative to the disc.
cp -r "$root/examples/sample-disc" "$tmp/disc"
"$tmp/prefix/bin/tobrin-makedisc" "$tmp/disc"
for file in "$tmp/disc/tobrinplay" "$tmp/disc/Unzip32.dll" "$tmp/disc/libtobrin_media.so"; do
  [ "$(patchelf --print-rpath "$file")" = '$ORIGIN/tobrinplay-runtime/lib' ] ||
    { echo "check-install: $file searches $(patchelf --print-rpath "$file")" >&2; exit 1; }
done

(cd "$build" && cpack -G DEB -B "$tmp/package" >/dev/null)
deb=$(ls "$tmp/package"/tobrin_*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
echo "$depends"
grep -qw patchelf <<<"$depends" ||
  { echo "check-install: the package does not depend on patchelf" >&2; exit 1; }
dpkg-deb --contents "$deb" >"$tmp/contents"
grep -q '/usr/bin/tobrin-makedisc$' "$tmp/contents" ||
  { echo "check-install: the package holds no tobrin-makedisc" >&2; exit 1; }
lintian --fail-on error --tag-display-limit 0 "$deb"
dpkg-deb -x "$deb" "$tmp/unpacked"
desktop-file-validate "$tmp/unpacked/usr/share/applications/tobrinedit.desktop"
echo "check-install: installed runner played the sample disc, tobrin-makedisc made one; $(basename "$deb") passed lintian"
