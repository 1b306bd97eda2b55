#!/usr/bin/env bash
# Makes the app's content root: the scene layouts and other files kept in
# content/, copied into the given folder (default build/content).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$top/build/content}"
mkdir -p "$out"
cp -r "$top/content/." "$out/"
# The sound pack: spoken names, letters, numbers and praise, animal calls,
# game effects and music loops, remade only when its recipe or the animal
# list changes.
python3 "$top/tools/content/sounds/make-sounds.py" "$out"
