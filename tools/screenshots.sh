#!/usr/bin/env bash
# Writes the README's screenshots, drawn by the app in a real window under a
# virtual display: each script of docs/screenshots on a phone held upright
# (1080x2340) and a tablet lying (2048x1536), as docs/screenshots/NAME-phone.png
# and NAME-tablet.png. Needs the build and the content (make build content).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
shots="$top/docs/screenshots"
settings="$(mktemp -d)"
trap 'rm -rf "$settings"' EXIT
for script in "$shots"/*.script; do
  name="$(basename "$script" .script)"
  for shape in phone:1080x2340 tablet:2048x1536; do
    # A fresh settings folder each time: every shot starts as on a new device.
    rm -rf "$settings/run" && mkdir -p "$settings/run"
    xvfb-run -a -s "-screen 0 2400x2400x24" "$top/build/animals" --window \
      --size "${shape#*:}" --script "$script" --screenshot "$shots/$name-${shape%%:*}.png" \
      --content "$top/build/content" --settings "$settings/run"
  done
done
