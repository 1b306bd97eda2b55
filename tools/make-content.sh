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
# make-pictures tool), the photographs as JPEG (the real ones from the
# stamp collection's cut-outs named in tools/content/stamps.json), every PNG
# then reduced to a palette of at most 256 colours with alpha by pngquant at
# high quality (a file it cannot keep at that quality, or not make smaller,
# stays as it is). Skipped when the stamp in the content root holds the hash
# of the recipe, the tool's sources, the fonts it draws with, the cut-outs it
# reads and pngquant's version and settings.
emoji_font=/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
text_font=/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf
command -v pngquant >/dev/null ||
  { echo "make-content: pngquant is missing (tools/install-packages.sh installs it)" >&2; exit 1; }
pngquant_options="--quality=85-100 --speed 3 --strip --force --ext .png --skip-if-larger"
# CONTENT_JOBS caps the parallel work (default: every core).
jobs="${CONTENT_JOBS:-$(nproc)}"
stamp="$out/.pictures-stamp"
# The review sheet of every animal's pictures lies beside the content root,
# not in it, so the app does not ship it.
review="$(dirname "$out")/content-review/animals.png"
picture_files="$(find "$top/tools/content" -maxdepth 1 -type f | sort)"
cutouts="$(python3 -c 'import json, sys
table = json.load(open(sys.argv[1]))
for entry in table["stamps"].values():
    if "picture" in entry:
        print(table["folder"] + "/" + entry["picture"])' "$top/tools/content/stamps.json" | sort -u)"
for cutout in $cutouts; do
  [ -f "$cutout" ] ||
    { echo "make-content: $cutout is missing (tools/install-packages.sh installs tuxpaint-stamps-default)" >&2; exit 1; }
done
# shellcheck disable=SC2086 # one path a line, none with blanks
hash="$( (cat "$top/tools/CMakeLists.txt" $picture_files "$emoji_font" "$text_font" $cutouts
  pngquant --version && echo "$pngquant_options") | sha256sum | cut -d' ' -f1)"
if [ "$(cat "$stamp" 2>/dev/null)" != "$hash" ] || [ ! -f "$review" ]; then
  tool_build="${PICTURES_BUILD_DIR:-$top/build/make-pictures}"
  cmake -S "$top/tools" -B "$tool_build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$tool_build" -j"$jobs" --target make-pictures >/dev/null
  # A fresh Images folder, so a picture renamed in the recipe leaves no stale copy.
  rm -rf "$out/Images"
  cp -r "$top/content/." "$out/"
  "$tool_build/make-pictures" "$top/tools/content" "$out" "$emoji_font" "$text_font" "$jobs" "$review"
  # Exit 98 (not smaller) and 99 (below the quality) leave the file as made.
  find "$out/Images" -name '*.png' -print0 | sort -z |
    xargs -0 -r -n 16 -P "$jobs" sh -c \
      'pngquant '"$pngquant_options"' -- "$@"; s=$?; [ $s -eq 0 ] || [ $s -eq 98 ] || [ $s -eq 99 ]' sh
  echo "$hash" >"$stamp"
fi

# The languages beside English ("Languages/<code>", tools/content/languages):
# each one's written names and its spoken clips, made with espeak-ng; remade
# only when their recipe, the animal and line lists, the stamp descriptions
# they read or the tools change.
python3 "$top/tools/content/languages/make-languages.py" "$out" --jobs "$jobs"

# The font of all text: Comic Neue Bold (fonts-comic-neue, SIL OFL 1.1), an
# OpenType (CFF) file, as "Fonts/Main".
mkdir -p "$out/Fonts"
cp "$text_font" "$out/Fonts/Main.otf"

# The drawing screen's videos ("Videos/Drawing"), drawn from the pictures
# above; remade only when the script, those pictures or ffmpeg change.
python3 "$top/tools/content/media/make-videos.py" "$out"

# The 3D view's cat ("Models/Cat"): a low-poly glTF model with its
# animations, made by our own script; remade only when the script changes.
python3 "$top/tools/content/media/make-model.py" "$out"
