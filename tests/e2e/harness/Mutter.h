// mutter read from outside, as the compositor of a test: pixels from the
// screen cast the input client made (one frame through GStreamer's PipeWire
// source), and the program's window found in them. Without GNOME Shell
// nothing tells from outside where a window is: on mutter Qt draws the
// window's frame itself (mutter offers Wayland clients no frames of their
// own), borders and title bar in the window colour of Qt's palette, which
// the desktop behind never shows; the frame is found by that colour.
#pragma once

#include "tests/e2e/harness/Image.h"
#include "tests/e2e/harness/Process.h"

#include <memory>
#include <optional>
#include <string>

namespace e2e {

// mutter's screen cast of its monitor, read as it goes: mutter sends a frame
// whenever the picture changes (and one as the reader starts), which the
// reader keeps, so the newest one is the screen now. A reader started for
// each picture would wait for the next change, as long as nothing changes.
class CastReader {
public:
    // `node`: the cast's PipeWire node; `bus` and `runtimeDir` mutter's
    // session bus and where PipeWire's socket is; `output` the monitor's
    // size in device pixels.
    CastReader(const std::string& node, const std::string& bus, const std::string& runtimeDir,
               Point output);
    ~CastReader();
    CastReader(const CastReader&) = delete;
    CastReader& operator=(const CastReader&) = delete;

    // A region of the monitor, in device pixels.
    Image Capture(Point origin, Point size) const;

private:
    std::string Directory_;  // the frames
    std::string Log_;
    Point Output_;
    std::unique_ptr<Process> Reader_;
};

// The content area inside the frame Qt draws, in a picture of the screen.
struct QtFrame {
    Point Origin;
    Point Size;
};
std::optional<QtFrame> FindQtFrame(const Image& screen);

}  // namespace e2e
