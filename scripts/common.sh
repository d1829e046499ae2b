# Shared by scripts/play, scripts/test, scripts/package, scripts/web, scripts/windows,
# scripts/release, scripts/stress and the benchmarks: the one package list, the install step,
# the count of jobs, the game's version, and the steps the downloads share (the assets and the
# zips). Sourced, not run.

# Everything the game and its asset generator need to build and run; debian/control's
# Build-Depends lists the same packages (tests/package/builddeps.sh checks that).
BUILD_PACKAGES=(
  g++ cmake make pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libcairo2-dev libjpeg-dev libmp3lame-dev fonts-comfortaa fonts-dejavu-core
)
# What the test pass needs on top: GoogleTest, a virtual X server, input and screenshots,
# the sanitizer runtime, the fuzzer, the desktop-file validators, the manual page reader,
# the second SDL 1.2 runtime (sdl12-compat, beside the classic one) that every test also runs on,
# the layout check, libpng's headers for Windows' picture reader built for this machine, a
# terminal (tmux) for the refusal told without a display, the compiler cache the test run
# builds through, and diffoscope, which shows where two builds that should be the same differ.
TEST_PACKAGES=(
  libgtest-dev xvfb xauth x11-utils xdotool imagemagick
  clang libclang-rt-14-dev desktop-file-utils appstream man-db libsdl1.2-compat
  git clang-format-14 libpng-dev tmux ccache diffoscope-minimal
)

# What scripts/package needs on top of the build packages to make and check the .deb.
PACKAGE_PACKAGES=(debhelper dpkg-dev fakeroot lintian)

# What scripts/web needs on top of the build packages (which generate the assets natively):
# the compiler that builds the game into a web page.
WEB_PACKAGES=(emscripten)
# The browser tests on top: Debian's chromium, firefox-esr and WebKitGTK (its WebDriver,
# which brings the engine and its MiniBrowser; the engine's recommended packages are not
# needed to play and sound), driven from node and npm (tests/web), which come with the
# machine where it has them (a node of its own bundles npm), and ip, which gives the test of
# scripts/web --serve --lan a network of its own.
WEB_TEST_PACKAGES=(chromium firefox-esr webkit2gtk-driver iproute2)
WEB_TEST_NODE_PACKAGES=(nodejs npm)

# What scripts/windows needs on top of the build packages (which generate the assets natively):
# the 64-bit Windows cross-compiler, the assembler of libjpeg-turbo's fast paths, zlib built
# for Windows, and dpkg-source, which unpacks the libraries' Debian sources.
WINDOWS_PACKAGES=(mingw-w64 g++-mingw-w64-x86-64-posix nasm libz-mingw-w64-dev dpkg-dev)
# The Windows tests on top: Wine, which plays the zip's game on the test pass's X server, and
# icoutils, whose wrestool and icotool read the exe's version block, icon and manifest back.
WINDOWS_TEST_PACKAGES=(wine64 icoutils)

# The benchmark's own needs (not part of the test pass).
BENCH_PACKAGES=(libbenchmark-dev xvfb xauth gnuplot-nox)

ROOT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# How many jobs a build or a test run starts at once: QUOLT_JOBS where it is set (on a machine
# shared with others), else one a core.
JOBS=${QUOLT_JOBS:-$(nproc)}
case $JOBS in
  '' | *[!0-9]* | 0*) echo "QUOLT_JOBS must be a whole number of jobs from 1 up, not '$JOBS'" >&2; exit 2 ;;
esac

# Seconds ensure_packages waits for dpkg's lock.
DPKG_LOCK_WAIT=600
# Installs the named Debian packages that are not installed yet; nothing (and no root) when
# all are there.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  # Another package manager (an unattended upgrade, another install) may hold dpkg's lock:
  # apt-get waits for it rather than failing at once.
  echo "Installing: ${missing[*]} (if another package manager is at work, this waits up to" \
    "$((DPKG_LOCK_WAIT / 60)) minutes for it to finish)"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$DPKG_LOCK_WAIT")
  "${sudo[@]}" "${apt[@]}" update -qq
  "${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# What the browser tests need: the page's compiler, the browsers, and node and npm unless the
# machine has a node of its own.
ensure_web_test_packages() {
  ensure_packages "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
  command -v node >/dev/null && command -v npm >/dev/null || ensure_packages "${WEB_TEST_NODE_PACKAGES[@]}"
}

# Configures and builds one tree: configure_and_build DIR [cmake options...]
configure_and_build() {
  local dir=$1; shift
  cmake -S "$ROOT_DIR" -B "$ROOT_DIR/$dir" "$@" >/dev/null
  cmake --build "$ROOT_DIR/$dir" -j "$JOBS"
}

# The game's version, in its one place: project(QuoltDefense VERSION ...) in CMakeLists.txt.
# debian/changelog and the metainfo's latest release must name the same (tests/package/version.sh).
project_version() {
  sed -n 's/^project(QuoltDefense VERSION \([0-9.]*\).*/\1/p' "$ROOT_DIR/CMakeLists.txt"
}

# Generates the game's pictures, sounds, music and icons natively, with the game's own
# generator, into $ASSETS_BUILD/Assets and $ASSETS_BUILD/icons, for the page and Windows alike.
ASSETS_BUILD=$ROOT_DIR/build-assets
build_assets() {
  echo "== assets (native generator)"
  cmake -S "$ROOT_DIR" -B "$ASSETS_BUILD" -DQUOLT_TESTS=OFF >/dev/null
  cmake --build "$ASSETS_BUILD" --target assets -j "$JOBS"
}

# Writes ZIP from the named files and folders of DIR, the same bytes from the same files
# wherever and whenever it runs: its entries sorted, each dated SOURCE_DATE_EPOCH (1980, the
# first date a zip holds, without it), folders 755, files 644 or 755 where executable.
#   make_zip ZIP DIR NAME...
make_zip() {
  local zip=$1 dir=$2; shift 2
  rm -f "$zip"
  /usr/bin/python3 - "$zip" "$dir" "$@" <<'PYTHON'
import os, sys, time, zipfile
out, top, names = sys.argv[1], sys.argv[2], sys.argv[3:]
when = time.gmtime(max(int(os.environ.get("SOURCE_DATE_EPOCH", 0)), 315532800))[:6]
entries = []
for name in names:
    path = os.path.join(top, name)
    entries.append(name)
    for folder, dirs, files in os.walk(path):
        entries += [os.path.relpath(os.path.join(folder, n), top) for n in dirs + files]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for name in sorted(entries):
        path = os.path.join(top, name)
        if os.path.isdir(path):
            info = zipfile.ZipInfo(name + "/", when)
            info.external_attr = (0o40755 << 16) | 0x10
            z.writestr(info, b"")
        else:
            info = zipfile.ZipInfo(name, when)
            info.external_attr = (0o100755 if os.access(path, os.X_OK) else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
PYTHON
}
