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

# The pictures: made on this machine by tools/content/ (the recipe and the
# make-pictures tool). Skipped when the stamp in the content root holds the
# hash of the recipe, the tool's sources and the fonts it draws with.
emoji_font=/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
text_font=/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf
stamp="$out/.pictures-stamp"
picture_files="$(find "$top/tools/content" -maxdepth 1 -type f | sort)"
# shellcheck disable=SC2086 # one path a line, none with blanks
hash="$(cat "$top/tools/CMakeLists.txt" $picture_files "$emoji_font" "$text_font" | sha256sum | cut -d' ' -f1)"
if [ "$(cat "$stamp" 2>/dev/null)" != "$hash" ]; then
  tool_build="${PICTURES_BUILD_DIR:-$top/build/make-pictures}"
  cmake -S "$top/tools" -B "$tool_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$tool_build" -j"$(nproc)" --target make-pictures >/dev/null
  # A fresh Images folder, so a picture renamed in the recipe leaves no stale copy.
  rm -rf "$out/Images"
  cp -r "$top/content/." "$out/"
  "$tool_build/make-pictures" "$top/tools/content" "$out" "$emoji_font" "$text_font" "$(nproc)"
  echo "$hash" >"$stamp"
fi
