#!/usr/bin/env bash
# The browser tests: builds the page with scripts/web, plays the desktop game of build BUILD
# under a private virtual X server for its reference frames (native-frames.sh) on both SDL 1.2
# runtimes, serves the page on 127.0.0.1 with scripts/web --serve and plays it in headless
# chromium, headless firefox and WebKitGTK (on a virtual X server of its own): every *.test.mjs
# here, once in each engine (QUOLT_BROWSER, see lib.mjs). The files of all engines share one
# pool of QUOLT_JOBS at a time (else one a core), each in a node test runner of its own; each
# engine's run then shows its files' TAP and closes with its counts and the names of the tests
# it skipped, with why:
#   == web: skipped in webkit: touch.test.mjs: a tap on the cover ... (WebKitGTK's WebDriver has no touch)
#   == web: webkit: 35 passed, 0 failed, 12 skipped
# Exits non-zero if any run failed.
#   tests/web/run.sh BUILD        (a configured and built tree, e.g. build)
# QUOLT_WEB_ENGINES picks engines (default "chromium firefox webkit"); QUOLT_WEB_REPEAT runs
# every file that many times (1), for scripts/stress.
# Frames of the desktop and of each engine's run are kept in BUILD/web-test for a look after
# a run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/driver.sh" web-test "$@"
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
# The count of jobs, checked, as every script takes it.
source "$root/scripts/common.sh"
read -r -a engines <<<"${QUOLT_WEB_ENGINES:-chromium firefox webkit}"
repeat=${QUOLT_WEB_REPEAT:-1}
# The longest files first, so that the pool does not end waiting on one of them.
files=()
for f in same-game.test.mjs touch.test.mjs page.test.mjs offline.test.mjs *.test.mjs; do
    [ -f "$f" ] && [[ " ${files[*]} " != *" $f "* ]] && files+=("$f")
done

# One run N of a file in one engine: its TAP in $work/tap/ENGINE/FILE.N.tap, its exit status
# in FILE.N.rc, its seconds in FILE.N.s.
run_file() {
    local engine=$1 file=$2 out=$work/tap/$1/$2.$3 start=$SECONDS
    QUOLT_BROWSER=$engine QUOLT_WEB_URL=$url QUOLT_DESKTOP_SHOTS="$desktops" QUOLT_WEB_SHOTS="$work/page/$engine$([ "$repeat" -eq 1 ] || echo ".$3")" \
        PROBE="$build/tests/shotprobe" ASSETS="$build/Assets" \
        node --test --test-reporter=tap "./$file" >"$out.tap" 2>&1
    echo $? >"$out.rc"
    echo $((SECONDS - start)) >"$out.s"
}
for engine in "${engines[@]}"; do mkdir -p "$work/tap/$engine"; done
echo "== web: the page at $url in ${engines[*]}, $JOBS files at a time"
SECONDS=0
# Starts a file's run (run_file's arguments) once fewer than $JOBS are going.
running=()
start() {
    local alive pid
    for ((;;)); do
        alive=()
        for pid in "${running[@]}"; do kill -0 "$pid" 2>/dev/null && alive+=("$pid"); done
        running=("${alive[@]}")
        [ ${#running[@]} -lt "$JOBS" ] && break
        wait -n "${running[@]}"
    done
    run_file "$@" &
    running+=($!)
}
for n in $(seq 1 "$repeat"); do
    for file in "${files[@]}"; do
        for engine in "${engines[@]}"; do start "$engine" "$file" "$n"; done
    done
done
wait "${running[@]}"
stage=$SECONDS

status=0
for engine in "${engines[@]}"; do
    echo "== web: the page in headless $engine"
    pass=0 fail=0 skip=0 busy=0 skipped=()
    for run in $(seq 1 "$repeat"); do for file in "${files[@]}"; do
        out=$work/tap/$engine/$file.$run
        cat "$out.tap"
        # Node's closing counts: "# pass 11", "# fail 0", "# skipped 1"; a file without
        # them, or whose runner failed, counts as one failure.
        counts=$(awk '/^# (pass|fail|skipped) [0-9]+$/ { n[$2] = $3; seen = 1 }
            END { if (seen) print n["pass"] + 0, n["fail"] + 0, n["skipped"] + 0 }' "$out.tap")
        read -r p f k <<<"${counts:-0 1 0}"
        [ "$(cat "$out.rc")" -eq 0 ] || [ "$f" -gt 0 ] || f=1
        pass=$((pass + p)) fail=$((fail + f)) skip=$((skip + k)) busy=$((busy + $(cat "$out.s")))
        # "ok 3 - name # SKIP why", at any depth.
        while IFS= read -r line; do skipped+=("$file: $line"); done < <(sed -n 's/^ *ok [0-9]* - \(.*\) # SKIP \(.*\)$/\1 (\2)/p' "$out.tap")
    done; done
    for s in "${skipped[@]}"; do echo "== web: skipped in $engine: $s"; done
    echo "== web: $engine: $pass passed, $fail failed, $skip skipped"
    echo "== web: $engine took $busy s of file runs"
    [ "$fail" -eq 0 ] || status=1
done
echo "== web: the browser stage took $stage s"
exit $status
