/* Waits for a message box of the title given, prints its text (UTF-8) and answers it with OK,
   as a player would: the Windows tests' way to read what a refusal shows. Built with
   mingw-w64 and run under Wine beside the game.
     message_box.exe TITLE SECONDS    status 0 once a box was read, 1 if none came in time */
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    const DWORD limit = (DWORD)_wtoi(argv[2]) * 1000, start = GetTickCount();
    HWND box = NULL;
    /* A message box is a dialog of class #32770; its text is the static control 0xFFFF. */
    while (!(box = FindWindowW(L"#32770", argv[1])) || !IsWindowVisible(box)) {
        if (GetTickCount() - start > limit) return 1;
        Sleep(100);
    }
    wchar_t text[4096];
    const int length = GetDlgItemTextW(box, 0xFFFF, text, sizeof text / sizeof *text);
    char utf8[16384];
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof utf8, NULL, NULL);
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8, (DWORD)bytes, &written, NULL);
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "\n", 1, &written, NULL);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return 0;
}
