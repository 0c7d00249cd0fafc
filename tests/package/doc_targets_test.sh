#!/usr/bin/env bash
# The build targets the documents tell a reader to make exist where they say. `build/` is the
# folder ./play makes, without the tests: a target defined only among the tests cannot be
# built there, so the documents must send the reader to a build with the tests for it.
set -euo pipefail
source_dir=${1:?usage: doc_targets_test.sh SOURCE_DIR}
cd "$source_dir"

defined_in() {  # the CMake files that define target $1
    grep -rlE --include=CMakeLists.txt "add_(executable|custom_target|library)\(\s*$1(\s|\))" . |
        grep -v '^\./build' || true
}

failures=0
while IFS=: read -r file line folder target; do
    places=$(defined_in "$target")
    if [ -z "$places" ]; then
        echo "$file:$line: no CMake file defines the target $target" >&2
        failures=$((failures + 1))
    elif [ "$folder" = build ] && ! grep -qv '^\./tests/' <<<"$places"; then
        echo "$file:$line: $target is built only with the tests, not in $folder/ as ./play makes it" >&2
        failures=$((failures + 1))
    fi
done < <(grep -noE 'cmake --build (build|build-test) --target [A-Za-z0-9_.-]+' \
             README.md docs/player-guide.md docs/tarnok.6 |
         sed -E 's/^([^:]+):([0-9]+):cmake --build ([a-z-]+) --target (.*)$/\1:\2:\3:\4/')

if [ "$failures" -ne 0 ]; then
    echo "$failures build target(s) in the documents cannot be built as they say" >&2
    exit 1
fi
echo "every build target the documents name can be built where they say"
