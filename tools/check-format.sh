#!/bin/sh
# Every C++ source and header must be as clang-format (with the repository's .clang-format) would
# write it. Prints what differs and fails when anything does; `clang-format -i FILE` fixes a file.
set -eu
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
