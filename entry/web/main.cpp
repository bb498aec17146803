// main.cpp -- the page's program: runs WinMain on the web host and tells the page how it ended.
#include "app/winmain.h"
#include "platform/hosts/web/web_host.h"

int main() {
    // The platform has no module handles and the page passes no command line.
    char commandLine[] = "";
    int result = WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    web_program_ended(result);
    return result;
}
