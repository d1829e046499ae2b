#!/usr/bin/env bash
# The addresses scripts/web --serve serves on, in a network namespace of its own whose only
# network is a made-up address on its loopback, so that nothing leaves this machine: 127.0.0.1
# alone by default; with --lan that network address alone, printed for the player to open.
#   unshare -rn bash tests/web/serve-addresses.sh       (offline.test.mjs runs it)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/waits.sh"
lan=192.168.77.7
fail() { echo "FAIL: $*"; exit 1; }

ip link set lo up && ip addr add "$lan/24" dev lo && ip route add default dev lo src "$lan" ||
    fail "no network of its own in this namespace"
work=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server"; rm -rf "$work"' EXIT
export QUOLT_DIST=$work
mkdir "$work/web" && echo "the page" >"$work/web/index.html"

# The page's text at URL, or "refused".
get() {
    /usr/bin/python3 -c '
import sys, urllib.request
try:
    print(urllib.request.urlopen(sys.argv[1], timeout=30).read().decode().strip())
except OSError:
    print("refused")' "$1"
}

# serve ARGS...: starts scripts/web --serve ARGS and sets url to the address it printed. The
# output file is emptied first: the background server opens it only once it runs, and until
# then it holds the last server's address.
serve() {
    : >"$work/out"
    bash "$root/scripts/web" --serve "$@" >"$work/out" 2>&1 &
    server=$!
    url=""
    local end=$((SECONDS + WAIT_START))
    while [ $SECONDS -lt $end ]; do
        url=$(grep -o 'http://[0-9.]*:[0-9]*/' "$work/out") && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$url" ] || fail "scripts/web --serve $* printed no address: $(cat "$work/out")"
}
stop() { kill "$server"; wait "$server" 2>/dev/null; server=""; }

serve
[[ $url =~ ^http://127\.0\.0\.1:([0-9]+)/$ ]] || fail "without --lan it serves at $url"
port=${BASH_REMATCH[1]}
[ "$(get "$url")" = "the page" ] || fail "nothing served at $url"
[ "$(get "http://$lan:$port/")" = refused ] || fail "without --lan it serves on $lan too"
stop

serve 8765 --lan
[ "$url" = "http://$lan:8765/" ] || fail "with --lan and port 8765 it serves at $url, not on $lan:8765"
grep -q 'plain HTTP' "$work/out" || fail "with --lan it does not say it serves plain HTTP: $(cat "$work/out")"
[ "$(get "$url")" = "the page" ] || fail "nothing served at $url"
[ "$(get "http://127.0.0.1:8765/")" = refused ] || fail "with --lan it serves on 127.0.0.1 too"
stop

for args in "80x" "--lan --wide" "8765 ''"; do
    eval "bash \"\$root/scripts/web\" --serve $args" >/dev/null 2>&1
    [ $? -eq 2 ] || fail "scripts/web --serve $args is not refused as a usage error"
done
echo "served on 127.0.0.1 alone, and with --lan on $lan alone"
