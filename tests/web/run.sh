#!/usr/bin/env bash
# The browser tests: builds the page with scripts/web, plays the desktop game of build BUILD
# under a private virtual X server for its reference frames (native-frames.sh) on both SDL 1.2
# runtimes, serves the page on 127.0.0.1 with scripts/web --serve and plays it in headless
# chromium, then in headless firefox: every *.test.mjs here, once in each engine
# (QUOLT_BROWSER, see lib.mjs), so that each engine's run closes with node's own counts of
# tests passed and failed ("# pass N", "# fail N"). Exits non-zero if either run failed.
#   tests/web/run.sh BUILD        (a configured and built tree, e.g. build)
# Frames of the desktop and of each engine's run are kept in BUILD/web-test for a look after
# a run.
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

# The desktop frames on both SDL 1.2 runtimes (the classic one and sdl12-compat), picked by
# LD_LIBRARY_PATH as in scripts/test; the page must match each.
compat=$(dirname "$(dpkg -L libsdl1.2-compat | grep -m1 '/libSDL-1.2.so.0$')")
desktops=""
for runtime in classic sdl12-compat; do
    echo "== web: the desktop game's frames on $runtime"
    path=""
    [ $runtime = sdl12-compat ] && path=$compat
    env -u LD_LIBRARY_PATH ${path:+"LD_LIBRARY_PATH=$path"} GAME="$build/quolt-defense" PROBE="$build/tests/shotprobe" \
        ASSETS="$build/Assets" WORK="$work/$runtime" bash "$here/native-frames.sh" >"$work/$runtime.log" 2>&1 ||
        { cat "$work/$runtime.log"; echo "== web: the desktop game's frames could not be taken on $runtime"; exit 1; }
    desktops+="${desktops:+:}$runtime=$work/$runtime/shots"
done

bash "$root/scripts/web" --serve >"$work/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
url=""
source "$root/tests/e2e/waits.sh"
end=$((SECONDS + WAIT_START))
while [ $SECONDS -lt $end ]; do
    url=$(grep -so 'http://127\.0\.0\.1:[0-9]*/' "$work/serve.log" | head -n 1) && [ -n "$url" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
[ -n "$url" ] || { cat "$work/serve.log"; echo "== web: the page is not served"; exit 1; }

cd "$here" || exit 1
status=0
for engine in chromium firefox; do
    echo "== web: the page in headless $engine at $url"
    SECONDS=0
    QUOLT_BROWSER=$engine QUOLT_WEB_URL=$url QUOLT_DESKTOP_SHOTS="$desktops" QUOLT_WEB_SHOTS="$work/page/$engine" \
        PROBE="$build/tests/shotprobe" ASSETS="$build/Assets" \
        node --test --test-reporter=tap ./*.test.mjs || status=1
    echo "== web: $engine took $SECONDS s"
done
exit $status
