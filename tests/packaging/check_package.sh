#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks it as a distribution
# would: lintian without errors, the desktop entry and the metainfo valid, the
# programs running from the unpacked package, every manual page rendered without
# a warning.
set -euo pipefail
build="${1:?build folder}"
work="$(mktemp -d "${TMPDIR:-/tmp}/dl-package-XXXXXX")"
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

# The package, built in a folder of its own so that nothing is left in the tree.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack"
  exit 1
}
deb="$(ls "$work"/out/datalogger_*.deb)"
echo "package: $(basename "$deb")"
dpkg-deb --info "$deb"

# Lintian: no errors (its exit status says so, and that it ran at all) and no
# warnings; the notes it has besides are shown for a person to read.
lintian_status=0
lintian --tag-display-limit 0 --display-info "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
cat "$work/lintian.log"
[ $lintian_status -eq 0 ] || fail "lintian exits with $lintian_status"
if grep -q '^W: ' "$work/lintian.log"; then fail "lintian reports warnings"; fi

# Qt SQL's drivers are plugins the library scan cannot find: the SQLite one is
# needed for the archive, the PostgreSQL one recommended for a shared archive.
depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
grep -qE '(^|, )libqt6sql6-sqlite( |,|$)' <<<"$depends" || fail "Depends lacks libqt6sql6-sqlite: $depends"
grep -qE '(^|, )libqt6sql6-psql( |,|$)' <<<"$recommends" || fail "Recommends lacks libqt6sql6-psql: $recommends"
if grep -q 'libqt6sql6-psql' <<<"$depends"; then fail "the PostgreSQL driver is a dependency, not a recommendation"; fi

dpkg-deb -x "$deb" "$work/root"
root="$work/root"
id=io.github.datalogger.Datalogger

# The files a desktop program is expected to bring.
for f in usr/bin/datalogger usr/bin/datalogger-cli usr/bin/datalogger-cli-full usr/bin/logger-sim \
  usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/48x48/apps/$id.png \
  usr/share/icons/hicolor/256x256/apps/$id.png \
  usr/share/man/man1/datalogger.1.gz usr/share/man/man1/datalogger-cli.1.gz usr/share/man/man1/logger-sim.1.gz \
  usr/share/bash-completion/completions/datalogger-cli \
  usr/share/doc/datalogger/README.md usr/share/doc/datalogger/copyright usr/share/doc/datalogger/LICENSE \
  usr/share/doc/datalogger/examples/local.ini usr/share/doc/datalogger/examples/99-datalogger-serial.rules; do
  [ -e "$root/$f" ] || fail "missing /$f"
done
# The udev rule is an example only.
if find "$root" -path '*/udev/rules.d/*' | grep -q .; then fail "a udev rule is installed"; fi
for size in 16 22 24 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not a ${size}x${size} PNG"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

# The programs run from where the package put them.
version="$(dpkg-deb --field "$deb" Version)"
for p in datalogger datalogger-cli logger-sim; do
  out="$("$root/usr/bin/$p" --version)" || fail "$p --version exits with $?"
  [ "$out" = "$p $version" ] || fail "$p --version says '$out', not '$p $version'"
done
"$root/usr/bin/logger-sim" --help | grep -q '^usage: logger-sim' || fail "logger-sim --help"
# datalogger-cli hands the logger commands to the full tool beside it.
"$root/usr/bin/datalogger-cli" --settings "$work/none.ini" ports --device "$work/no-such-device" >"$work/ports.out" 2>&1 || true
grep -q "^COM1	" "$work/ports.out" || { cat "$work/ports.out"; fail "datalogger-cli ports through the full tool"; }
bash -n "$root/usr/share/bash-completion/completions/datalogger-cli" || fail "bash completion syntax"

# Each page renders without a warning.
for page in "$root"/usr/share/man/man1/{datalogger,datalogger-cli,logger-sim}.1.gz; do
  warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME" || fail "$(basename "$page") renders no NAME"
done

[ $status -eq 0 ] && echo "package checks passed"
exit $status
