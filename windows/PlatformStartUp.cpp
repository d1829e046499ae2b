#include "PlatformStartUp.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <windows.h>

namespace {

const wchar_t kGameName[] = L"Quolt Defense INC.";

// The folder of the exe, through the wide-character API: the ANSI one cannot name a folder
// outside the ANSI code page (Игры on a Western-European Windows).
std::filesystem::path exeFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

std::wstring wide(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
    return out;
}

}

// Started from a shortcut without a start folder, from another folder's prompt or by a
// launcher, the working directory is not the game's: its files are beside the exe. A working
// directory that holds Assets/ still wins.
void PlatformStartUp::findGameFiles() {
    std::error_code error;
    if (std::filesystem::is_directory("Assets", error)) return;
    const std::filesystem::path folder = exeFolder();
    if (!folder.empty() && std::filesystem::is_directory(folder / "Assets", error))
        std::filesystem::current_path(folder, error);
}

std::string PlatformStartUp::advice(Lack lack, const Surroundings& here) {
    switch (lack) {
        case Lack::Assets:
            return "Keep QuoltDefense.exe beside its Assets folder and its DLLs: unzip the whole zip, then start "
                   "QuoltDefense.exe in the folder it made.";
        case Lack::Display:
            return "It needs OpenGL: update the graphics driver, from the maker of the graphics card or through "
                   "Windows Update.";
        case Lack::ScreenDepth:
            break;
    }
    return screenDepthNeed(here) + ": choose 32-bit colour in Windows' display settings.";
}

// A Windows program has no console: the refusal shows in a message box, and also goes to
// stderr.txt beside the exe, where SDL's start-up code can write it.
void PlatformStartUp::tell(const std::string& message) {
    std::fputs(message.c_str(), stderr);
    std::fflush(stderr);
    const std::string text = message.substr(0, message.find_last_not_of('\n') + 1);
    MessageBoxW(nullptr, wide(text).c_str(), kGameName, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// The player hears that there is no sound; the driver's words in a stdout.txt beside the exe
// would only be a stray file.
void PlatformStartUp::soundless(const char*) {}
