#pragma once

// Fontconfig reads its configuration files and font caches the first time
// anything asks for a font (some 9 ms here, the largest piece of the main
// window's first text), and nothing of Qt asks before the first window is
// made. Started on a thread of its own at the program's first instant, it
// is done while QApplication connects to the display and loads its plug-ins;
// Qt's own set-up then finds it made. Where Qt is built without fontconfig
// this does nothing.

#include <thread>

class FontSetupAhead {
public:
    FontSetupAhead();
    // Waits for the set-up (as Wait does).
    ~FontSetupAhead();
    FontSetupAhead(const FontSetupAhead&) = delete;
    FontSetupAhead& operator=(const FontSetupAhead&) = delete;

    // Returns once the set-up is done; call before the first window is made,
    // so that the two threads never set fontconfig up side by side.
    void Wait();

private:
    std::thread thread_;
};
