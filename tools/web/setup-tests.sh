#!/usr/bin/env bash
# Sets up the browser tests: npm (Debian's, unless a node with its own npm is
# there) and the test runner's npm package from tests/web/package-lock.json.
# The browser is Debian's chromium (packages.txt); nothing downloads one.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if ! command -v npm >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends nodejs npm
fi
cd "$root/tests/web"
# Installed again only when the lock file changed.
if ! cmp -s package-lock.json node_modules/.installed-lock.json 2>/dev/null; then
  npm ci --no-audit --no-fund --ignore-scripts
  cp package-lock.json node_modules/.installed-lock.json
fi
