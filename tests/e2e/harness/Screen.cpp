#include "tests/e2e/harness/Screen.h"

#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Wait.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <utility>

namespace e2e {

namespace {

// A rectangle of a window as the screen holds it.
struct OnScreen {
    int RootX = 0, RootY = 0;                      // its corner, on the screen
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // its visible part, in its own coordinates
    bool Empty() const { return Left >= Right || Top >= Bottom; }
};

OnScreen Visible(::Display* display, Window window, int x, int y, int width, int height)
{
    OnScreen part;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &part.RootX,
                          &part.RootY, &child);
    part.Left = std::max(0, -part.RootX);
    part.Top = std::max(0, -part.RootY);
    part.Right = std::min(width, DisplayWidth(display, DefaultScreen(display)) - part.RootX);
    part.Bottom = std::min(height, DisplayHeight(display, DefaultScreen(display)) - part.RootY);
    return part;
}

// One reading of the visible part into `image`; false when the server would
// not give the window's pixels.
bool ReadInto(Image& image, ::Display* display, Window window, int x, int y, const OnScreen& part)
{
    XImage* shot = XGetImage(display, window, x + part.Left, y + part.Top,
                             static_cast<unsigned>(part.Right - part.Left),
                             static_cast<unsigned>(part.Bottom - part.Top), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return false;
    const bool direct = shot->bits_per_pixel == 32 && shot->red_mask == 0xFF0000 &&
                        shot->green_mask == 0xFF00 && shot->blue_mask == 0xFF &&
                        shot->byte_order == LSBFirst;
    for (int row = 0; row < part.Bottom - part.Top; ++row) {
        if (direct) {
            const auto* line =
                reinterpret_cast<const std::uint32_t*>(shot->data + row * shot->bytes_per_line);
            for (int column = 0; column < part.Right - part.Left; ++column)
                image.At(part.Left + column, part.Top + row) = line[column] & 0xFFFFFF;
        } else {
            for (int column = 0; column < part.Right - part.Left; ++column)
                image.At(part.Left + column, part.Top + row) =
                    static_cast<std::uint32_t>(XGetPixel(shot, column, row)) & 0xFFFFFF;
        }
    }
    XDestroyImage(shot);
    return true;
}

}  // namespace

std::optional<Image> TryGrab(::Display* display, Window window, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return Image(std::max(width, 0), std::max(height, 0));
    // Only what lies on the screen can be read: a window larger than the
    // screen reaches past it, and X keeps no pixels there.
    Image image(width, height, kOffScreen);
    const OnScreen part = Visible(display, window, x, y, width, height);
    if (!part.Empty() && !ReadInto(image, display, window, x, y, part))
        return std::nullopt;
    return image;
}

Image Grab(::Display* display, Window window, int x, int y, int width, int height)
{
    // A compositing window manager (KWin) now and then makes a window's
    // pixels unreadable for a moment while it stays viewable, as it
    // redirects it again: read until it answers.
    std::optional<Image> image;
    WaitUntil(2s, 20ms, [&] {
        image = TryGrab(display, window, x, y, width, height);
        return image.has_value();
    });
    if (!image) {
        const OnScreen part = Visible(display, window, x, y, width, height);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        std::ostringstream what;
        what << "cannot read the window's pixels for 2 s ("
             << (attributes.map_state == IsViewable ? "viewable" : "not viewable") << ", "
             << attributes.width << "x" << attributes.height << " at " << part.RootX << ","
             << part.RootY << " on the screen)";
        Fail(what.str());
    }
    return *std::move(image);
}

CursorImage ReadCursor(::Display* display)
{
    XSync(display, False);
    XFixesCursorImage* raw = XFixesGetCursorImage(display);
    if (raw == nullptr)
        Fail("XFixesGetCursorImage failed");
    CursorImage cursor;
    cursor.Width = raw->width;
    cursor.Height = raw->height;
    cursor.HotX = raw->xhot;
    cursor.HotY = raw->yhot;
    if (raw->name != nullptr)
        cursor.Name = raw->name;
    for (int i = 0; i < cursor.Width * cursor.Height; ++i)
        cursor.Argb.push_back(static_cast<std::uint32_t>(raw->pixels[i]));
    XFree(raw);
    return cursor;
}

namespace {

// The size of the bounding box of a cursor's visible pixels.
Point InkSize(const CursorImage& cursor)
{
    int left = cursor.Width, right = -1, top = cursor.Height, bottom = -1;
    for (int y = 0; y < cursor.Height; ++y)
        for (int x = 0; x < cursor.Width; ++x)
            if ((cursor.Argb[static_cast<std::size_t>(y) * cursor.Width + x] >> 24) != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return {right < left ? 0 : right - left + 1, bottom < top ? 0 : bottom - top + 1};
}

}  // namespace

int CursorImage::InkWidth() const
{
    return InkSize(*this).X;
}

int CursorImage::InkHeight() const
{
    return InkSize(*this).Y;
}

std::string CursorImage::Describe() const
{
    std::ostringstream text;
    text << Width << "x" << Height << " hot (" << HotX << "," << HotY << ") ink " << InkWidth()
         << "x" << InkHeight() << " name '" << Name << "'\n";
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const std::uint32_t p = Argb[static_cast<std::size_t>(y) * Width + x];
            text << ((p >> 24) == 0 ? '.' : (p & 0xFFFFFF) < 0x808080 ? '#' : 'o');
        }
        text << '\n';
    }
    return text.str();
}

}  // namespace e2e
