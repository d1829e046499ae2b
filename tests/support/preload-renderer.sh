#!/bin/sh
# Starts a test program of a sanitizer build (a unit test, a fuzzer) with Mesa's software
# renderer preloaded:
#   preload-renderer.sh RENDERER TEST [ARGS...]
# The address sanitizer's runtime would otherwise refuse to start behind another library.
renderer=$1
shift
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" LD_PRELOAD="$renderer" exec "$@"
