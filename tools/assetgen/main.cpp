// assetgen: draws and synthesises every image and sound of Quolt Defense INC.
//
//   assetgen OUTDIR                  writes OUTDIR/Assets/{img,sfx,music} and OUTDIR/icons
//                                    (the desktop's PNGs and the Windows exe's .ico)
//   assetgen --contact-sheet OUT.png writes a review page of every image as the game draws it

#include "ContactSheet.h"
#include "Fonts.h"
#include "IcoWriter.h"
#include "IconArt.h"
#include "ImageSet.h"
#include "SoundSet.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

void writeIcons(const std::filesystem::path& root) {
    for (int size : {16, 32, 48, 64, 128, 192, 256, 512}) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = root / "icons" / "hicolor" / dim / "apps";
        std::filesystem::create_directories(dir);
        drawAppIcon(size).writePng((dir / "quolt-defense.png").string());
    }
    // The sizes Explorer, the taskbar and the window's title bar ask for at 100 to 200 %.
    std::vector<Image> windows;
    for (int size : {16, 20, 24, 32, 40, 48, 64, 128, 256}) windows.push_back(drawAppIcon(size));
    writeIco(windows, (root / "icons" / "quolt-defense.ico").string());
}

int usage() {
    std::fprintf(stderr, "usage: assetgen OUTDIR | assetgen --contact-sheet OUT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return usage();
    try {
        const std::string first = argv[1];
        if (first == "--contact-sheet") {
            if (argc != 3) return usage();
            writeContactSheet(ImageSet(), argv[2]);
        } else {
            if (argc != 2) return usage();
            const std::filesystem::path root(first), assets = root / "Assets";
            for (const char* sub : {"img", "sfx", "music"}) std::filesystem::create_directories(assets / sub);
            // The sounds take longest: they render while the pictures are drawn.
            std::exception_ptr soundFailure;
            std::thread sounds([&] {
                try {
                    writeSounds(assets.string());
                } catch (...) {
                    soundFailure = std::current_exception();
                }
            });
            try {
                ImageSet().writeTo((assets / "img").string());
                writeIcons(root);
            } catch (...) {
                sounds.join();
                throw;
            }
            sounds.join();
            if (soundFailure) std::rethrow_exception(soundFailure);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        releaseFonts();
        return 1;
    }
    releaseFonts();
    return 0;
}
