#!/usr/bin/env bash
# The game as a packager builds it: a default Release configuration (no -Werror, no tests),
# `cmake --install` into a staging folder, and the Debian package CPack makes of it, checked
# with the tools Debian checks packages with, then unpacked and run.
#   package_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
checks=0
# The version the build gives the program; the manual page and the change log must agree.
version=$(sed -n 's/^project(tarnok VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")

check() {
    local what=$1
    shift
    checks=$((checks + 1))
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}
# A step the rest depends on: stop at once when it fails.
must() {
    local what=$1
    shift
    if ! "$@" >"$work/step.log" 2>&1; then
        cat "$work/step.log"
        echo "FAILED: $what"
        exit 1
    fi
    echo "ok: $what"
}

# The packager names themselves, as Debian's tools ask (this test's own name and address).
must "configure as a packager" env DEBFULLNAME="TARNOK package test" DEBEMAIL="package-test@tarnok.test" \
    cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
# What ./play builds is enough to install.
must "build what the install takes" cmake --build "$work/build" -j4 --target tarnok_installable
must "install what ./play builds" env DESTDIR="$work/played" cmake --install "$work/build" --prefix /usr
must "build" cmake --build "$work/build" -j4
check "warnings are not errors unless asked" \
    bash -c "! grep -q -- -Werror '$work/build/compile_commands.json'"
check "no tests are built" test ! -e "$work/build/tests"

must "install into a staging folder" \
    env DESTDIR="$work/root" cmake --install "$work/build" --prefix /usr
expected="usr/games/tarnok
usr/games/tarnok-odds
usr/lib/games/tarnok/tarnok-window.so
usr/share/applications/tarnok.desktop
usr/share/doc/tarnok/README.md
usr/share/doc/tarnok/changelog.gz
usr/share/doc/tarnok/copyright
usr/share/icons/hicolor/128x128/apps/tarnok.png
usr/share/icons/hicolor/256x256/apps/tarnok.png
usr/share/icons/hicolor/32x32/apps/tarnok.png
usr/share/icons/hicolor/64x64/apps/tarnok.png
usr/share/man/man6/tarnok-odds.6.gz
usr/share/man/man6/tarnok.6.gz
usr/share/metainfo/io.github.tarnok.metainfo.xml"
installed=$(cd "$work/root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
check "the installed files are the game's and no more" test "$installed" = "$expected"
[ "$installed" = "$expected" ] || diff <(echo "$expected") <(echo "$installed")
check "the players' guide is the README, not the developers' one" \
    bash -c "grep -q '^## Keys' '$work/root/usr/share/doc/tarnok/README.md' &&
             ! grep -q -- './play\\|run-tests\\|cmake' '$work/root/usr/share/doc/tarnok/README.md'"
check "the AppStream metainfo validates" \
    appstreamcli validate --no-net --pedantic "$work/root/usr/share/metainfo/io.github.tarnok.metainfo.xml"
check "the metainfo's newest release is this version" \
    grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/io.github.tarnok.metainfo.xml"
check "the change log's newest entry is this version" \
    bash -c "zcat '$work/root/usr/share/doc/tarnok/changelog.gz' | head -1 | grep -q '^tarnok ($version)'"
check "the licence is MIT" grep -q "^MIT License" "$work/root/usr/share/doc/tarnok/copyright"
check "the manual page lints clean" \
    bash -c "zcat '$work/root/usr/share/man/man6/tarnok.6.gz' > '$work/tarnok.6' &&
             mandoc -Tlint -W warning '$work/tarnok.6'"
check "the manual page is of this version" grep -q "^\\.TH TARNOK 6 .* \"tarnok $version\"" "$work/tarnok.6"
for section in AUTHOR "SEE ALSO" BUGS "EXIT STATUS" FILES; do
    check "the manual page has $section" grep -q "^\\.SH \"*$section\"*\$" "$work/tarnok.6"
done
check "man reads the manual page without a warning" \
    bash -c "test -z \"\$(MANWIDTH=80 man --warnings -l '$work/tarnok.6' 2>&1 >/dev/null)\""
check "the manual page of tarnok-odds lints clean" \
    bash -c "zcat '$work/root/usr/share/man/man6/tarnok-odds.6.gz' > '$work/tarnok-odds.6' &&
             mandoc -Tlint -W warning '$work/tarnok-odds.6' &&
             test -z \"\$(MANWIDTH=80 man --warnings -l '$work/tarnok-odds.6' 2>&1 >/dev/null)\""
check "the desktop entry validates" \
    desktop-file-validate "$work/root/usr/share/applications/tarnok.desktop"
check "the desktop entry starts the window" \
    grep -qx "Exec=tarnok --window" "$work/root/usr/share/applications/tarnok.desktop"

(cd "$work/build" && must "make the Debian package" cpack -G DEB)
deb=$(ls "$work"/build/tarnok_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAILED: no package was made"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libncursesw6; do
    check "it depends on $library" grep -q "$library" <<<"$depends"
done
check "with sound it depends on SDL2" grep -q "libsdl2" <<<"$depends"
check "the package holds what the install holds" test \
    "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort)" = \
    "$expected"
check "lintian finds no error or warning" lintian --fail-on error,warning "$deb"
check "the packager is the maintainer" \
    test "$(dpkg-deb -f "$deb" Maintainer)" = "TARNOK package test <package-test@tarnok.test>"
dpkg-deb -x "$deb" "$work/unpacked"
check "the unpacked game says its version" \
    test "$("$work/unpacked/usr/games/tarnok" --version)" = "tarnok $version"
# Every option the program's help names is in the manual page and the README.
sed 's/\\-/-/g' "$work/tarnok.6" >"$work/tarnok.6.plain"
for option in $("$work/unpacked/usr/games/tarnok" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    check "the manual page tells of $option" grep -q -- "$option" "$work/tarnok.6.plain"
    check "the README tells of $option" grep -q -- "$option" "$source_dir/README.md"
done

# The README's layout names every folder of the source, to the second level under frontends/
# and tests/ (from git's list of files when there is one, so that build folders do not count).
layout=$(sed -n '/^## Layout/,/^## [^L]/p' "$source_dir/README.md")
if git -C "$source_dir" rev-parse --show-toplevel >/dev/null 2>&1; then
    files=$(git -C "$source_dir" ls-files)
else
    files=$(cd "$source_dir" && find . -type f ! -path './build*' | sed 's|^\./||')
fi
folders=$(awk -F/ 'NF > 1 && $1 !~ /^\./ { print $1 "/" }
                   NF > 2 && ($1 == "frontends" || $1 == "tests") { print $1 "/" $2 "/" }' \
          <<<"$files" | sort -u)
for folder in $folders; do
    check "the README's layout tells of $folder" grep -qF -- "\`$folder" <<<"$layout"
done

# A machine without SDL2, as pkg-config sees it (only ncursesw's description is found), and
# without GoogleTest, configured as the README says, the tests left on.
mkdir -p "$work/pkgconfig"
cp "$(pkg-config --variable pcfiledir ncursesw)/ncursesw.pc" "$work/pkgconfig/"
must "configure without SDL2 or GoogleTest" env -u DEBEMAIL -u DEBFULLNAME PKG_CONFIG_LIBDIR="$work/pkgconfig" \
    cmake -S "$source_dir" -B "$work/silent" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
check "without SDL2 the build turns sound off by itself" \
    grep -q "SDL2 not found: building TARNOK without sound" "$work/step.log"
check "without GoogleTest the build leaves the tests out by itself" \
    grep -q "GoogleTest not found: building TARNOK without its tests" "$work/step.log"
must "build the silent game" cmake --build "$work/silent" -j4 --target tarnok
check "with no maintainer named, no package is made and CPack says why" \
    bash -c "cd '$work/silent' && ! env -u DEBEMAIL cpack -G DEB >'$work/cpack.log' 2>&1 &&
             grep -q 'maintainer' '$work/cpack.log' && ! ls '$work'/silent/tarnok_*.deb >/dev/null 2>&1"
check "the silent build gives no warning" bash -c "! grep -qi warning '$work/step.log'"
check "the silent game links no SDL2" \
    bash -c "! readelf -d '$work/silent/tarnok' | grep -q 'libSDL2'"
check "the silent game says its version" \
    test "$("$work/silent/tarnok" --version)" = "tarnok $version"

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
