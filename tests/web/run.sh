#!/usr/bin/env bash
# The browser tests: builds the page with scripts/web, plays the desktop game of build BUILD
# under a private virtual X server for its reference frames (native-frames.sh), serves the
# page on 127.0.0.1 with scripts/web --serve and plays it in headless chromium
# (page.test.mjs). Node's test runner prints the count of tests passed and failed last.
#   tests/web/run.sh BUILD        (a configured and built tree, e.g. build)
# Frames of both are kept in BUILD/web-test for a look after a run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$root/${1:?usage: run.sh BUILD}" && pwd)
work=$build/web-test
rm -rf "$work" && mkdir -p "$work"
export QUOLT_DIST=$work/dist

echo "== web: build the page"
bash "$root/scripts/web" >"$work/page-build.log" 2>&1 || { tail -n 40 "$work/page-build.log"; echo "== web: the page did not build"; exit 1; }

echo "== web: the test driver, pinned by package-lock.json"
(cd "$here" && npm ci --no-audit --no-fund --prefer-offline >"$work/npm.log" 2>&1) || { cat "$work/npm.log"; exit 1; }

echo "== web: the desktop game's frames"
# On the classic SDL 1.2, whatever the caller's LD_LIBRARY_PATH picked.
env -u LD_LIBRARY_PATH GAME="$build/quolt-defense" PROBE="$build/tests/shotprobe" ASSETS="$build/Assets" \
    WORK="$work/native" bash "$here/native-frames.sh" >"$work/native.log" 2>&1 ||
    { cat "$work/native.log"; echo "== web: the desktop game's frames could not be taken"; exit 1; }

bash "$root/scripts/web" --serve >"$work/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
url=""
for _ in $(seq 1 100); do
    url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$work/serve.log" | head -n 1) && [ -n "$url" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
[ -n "$url" ] || { cat "$work/serve.log"; echo "== web: the page is not served"; exit 1; }

echo "== web: the page in headless chromium at $url"
cd "$here" && QUOLT_WEB_URL=$url QUOLT_NATIVE_SHOTS="$work/native/shots" QUOLT_WEB_SHOTS="$work/page" \
    PROBE="$build/tests/shotprobe" ASSETS="$build/Assets" \
    node --test --test-reporter=spec page.test.mjs
