// The Qt backend's start-up, in its order (StartQt). Where the program
// cannot go on, it ends with one line and status 1, rather than the core
// dump or the wait forever that Qt and the libraries under it would come to.
#pragma once

#include <QApplication>
#include <future>
#include <memory>
#include <thread>

namespace ui::qt {

// Readies the fonts on a thread of its own while the GUI thread connects to
// the display and makes the windows: the costliest step of a program's
// first text is fontconfig's set-up (its configuration parsed, its caches
// read), then the toolkit's list of every installed face. fontconfig is set
// up at once; the toolkit's database only once the application object
// exists, which the GUI thread hands over exactly once: made (AppMade) or
// never to be (Stop). Both are safe from any thread, and whatever uses fonts
// first simply waits for them.
class FontWarmer {
public:
    FontWarmer() = default;
    FontWarmer(const FontWarmer&) = delete;
    FontWarmer& operator=(const FontWarmer&) = delete;
    ~FontWarmer() { Stop(); }

    // Where no thread can be had, the fonts are readied without it (at
    // start-up, or by whatever uses them first).
    void Start();
    // Whether its thread runs (or ran).
    bool Started() const { return Thread_.joinable(); }
    void AppMade() { HandOver(true); }
    // Waits for the thread to end; the application object, if one was
    // handed over, must still exist.
    void Stop();

private:
    std::promise<bool> AppMade_;
    bool Started_ = false;
    bool HandedOver_ = false;
    std::jthread Thread_;

    void HandOver(bool appMade);
};

// The application object, made once the program is known to be able to
// run; `fonts` is started on the way where the address space has room for
// it, and must be stopped before the application object goes.
std::unique_ptr<QApplication> StartQt(FontWarmer& fonts);

}  // namespace ui::qt
