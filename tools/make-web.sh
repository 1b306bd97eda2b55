#!/usr/bin/env bash
# Builds the browser version into OUT (default build/web) from the content
# root CONTENT (default build/content): the app compiled by Debian's
# emscripten (animals.js, animals.wasm), the page and its service worker,
# the web app manifest with its icons, and the content in two packs.
#
#   tools/make-web.sh [OUT [CONTENT]]      (JOBS=N sets the build's parallel jobs)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/build/web}")"
content="$(realpath -m "${2:-$root/build/content}")"
work="$root/build/web-cmake"
jobs="${JOBS:-4}"

# Debian's emscripten runs its JavaScript tools with node and Debian's node
# modules (acorn); a node from elsewhere does not look there by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# The compiler's libraries come prebuilt in its read-only, frozen cache;
# nothing is built into or downloaded to a cache.
emcmake cmake -S "$root" -B "$work" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work" -j "$jobs"

mkdir -p "$out"
cp "$work/animals.js" "$work/animals.wasm" "$out/"
cp "$root/platform/web/page/index.html" "$root/platform/web/page/page.js" \
   "$root/platform/web/page/manifest.webmanifest" "$out/"
python3 "$root/tools/web/pack-content.py" "$content" "$out"

# The home-screen icons: the menu's mascot on the loading overlay's blue.
for size in 192 512; do
  inner=$((size * 3 / 4))
  ffmpeg -loglevel error -y -i "$content/Images/Menu/Mascot.png" -vf \
    "scale=$inner:$inner:flags=lanczos,pad=$size:$size:(ow-iw)/2:(oh-ih)/2:color=0x2F6E9E" \
    -frames:v 1 "$out/icon-$size.png"
done

# The service worker keeps every file of this build, under the build's hash.
files=(./ index.html page.js content.js animals.js animals.wasm manifest.webmanifest
       icon-192.png icon-512.png $(cd "$out" && ls content-*.pack))
build="$(cd "$out" && cat "${files[@]:1}" | sha256sum | cut -c1-16)"
list="$(printf '"%s",' "${files[@]}")"
sed -e "s|@BUILD@|animals-$build|" -e "s|@FILES@|[${list%,}]|" \
  "$root/platform/web/page/service-worker.js" >"$out/service-worker.js"

echo "web: the app is in $out ($(du -sh "$out" | cut -f1)); serve that folder, for example with"
echo "     python3 -m http.server -d $out 8000   and open http://localhost:8000/"
echo "     (a tablet needs an https:// address to keep it offline and on its home screen; see README)"
