#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer: scripts/check-includes.sh [root]
#
# Layers, lowest first; a path belongs to the longest prefix that matches it. Folders on one
# level may include each other. tests/, bench/ and fuzz/ stand above everything and are not
# checked.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

levels='
platform                      0
library                       1
framework/common              2
framework/resources/Pak       3
framework/resources/PackFormat 3
framework/resources/XML       3
framework/graphics            4
framework/images              4
framework/raster              4
framework/sound               5
framework/resources           6
framework/widgets             6
framework/app/demo            7
framework/app/crash           7
framework/app/debug           7
framework/app                 8
game/shell/IniFile            9
game/effects                  9
game/shell                    10
game/board                    10
game/meta                     10
tools                         11
'

# The display, the images and the widgets reach the application object itself, as the
# framework's design has them do; nothing else may look upward.
allowed='
framework/graphics/D3DInterface.cpp framework/app/MivoAppBase.h
framework/graphics/D3DTester.cpp framework/app/MivoAppBase.h
framework/graphics/DDInterface.cpp framework/app/MivoAppBase.h
framework/images/DDImage.cpp framework/app/MivoAppBase.h
framework/widgets/Dialog.cpp framework/app/MivoAppBase.h
framework/widgets/EditWidget.cpp framework/app/MivoAppBase.h
framework/widgets/WidgetManager.cpp framework/app/MivoAppBase.h
'

folders=()
for d in platform library framework game tools; do [[ -d $d ]] && folders+=("$d"); done
{ grep -r -H -E --include='*.h' --include='*.cpp' '^#include "(platform|library|framework|game|tools)/' \
    "${folders[@]}" || true; } |
  sed -E 's/:#include "([^"]+)".*/ \1/' |
  awk -v levels="$levels" -v allowed="$allowed" '
    BEGIN {
      n = split(levels, rows, "\n")
      for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) level[f[1]] = f[2]
      n = split(allowed, rows, "\n")
      for (i = 1; i <= n; i++) if (rows[i] != "") allow[rows[i]] = 1
    }
    function levelOf(path,   best, p) {
      best = ""
      for (p in level)
        if (index(path, p) == 1 && length(p) > length(best)) best = p
      return best == "" ? -1 : level[best]
    }
    {
      from = levelOf($1); to = levelOf($2)
      if (from >= 0 && to > from && !(($1 " " $2) in allow)) {
        printf "%s includes %s, a higher layer\n", $1, $2
        bad = 1
      }
    }
    END { exit bad }'
