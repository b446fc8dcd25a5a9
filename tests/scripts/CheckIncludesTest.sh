#!/usr/bin/env bash
# The layer check passes a tree whose includes point down (and the allowed reach of the
# application object), and fails naming the file of a planted upward include.
set -euo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-includes.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/framework/common" "$tree/framework/graphics" "$tree/framework/app" "$tree/platform"
echo '#include "platform/Clock.h"' > "$tree/framework/common/Paths.cpp"
echo '#include "framework/app/MivoAppBase.h"' > "$tree/framework/graphics/DDInterface.cpp"
echo '#include "framework/common/Paths.h"' > "$tree/framework/app/MivoAppBase.cpp"
bash "$check" "$tree"

echo '#include "framework/graphics/Graphics.h"' > "$tree/platform/Planted.cpp"
if out=$(bash "$check" "$tree"); then
  echo "an upward include passed the check"; exit 1
fi
grep -q '^platform/Planted.cpp includes framework/graphics/Graphics.h' <<<"$out" || {
  echo "unexpected report: $out"; exit 1; }
