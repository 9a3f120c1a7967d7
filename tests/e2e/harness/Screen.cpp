#include "tests/e2e/harness/Screen.h"

#include "tests/e2e/harness/Support.h"
#include "tests/e2e/harness/Wait.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <sstream>

namespace e2e {

Image Grab(::Display* display, Window window, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return Image(std::max(width, 0), std::max(height, 0));
    // Only what lies on the screen can be read: a window larger than the
    // screen reaches past it, and X keeps no pixels there.
    Image image(width, height, kOffScreen);
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    const int left = std::max(0, -rootX);
    const int top = std::max(0, -rootY);
    const int right = std::min(width, DisplayWidth(display, DefaultScreen(display)) - rootX);
    const int bottom = std::min(height, DisplayHeight(display, DefaultScreen(display)) - rootY);
    if (left >= right || top >= bottom)
        return image;
    // A compositing window manager (KWin) now and then makes a window's
    // pixels unreadable for a moment while it stays viewable, as it
    // redirects it again: read until it answers.
    XImage* shot = nullptr;
    WaitUntil(2s, 20ms, [&] {
        shot = XGetImage(display, window, x + left, y + top, static_cast<unsigned>(right - left),
                         static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
        return shot != nullptr;
    });
    if (shot == nullptr) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        std::ostringstream what;
        what << "cannot read the window's pixels for 2 s ("
             << (attributes.map_state == IsViewable ? "viewable" : "not viewable") << ", "
             << attributes.width << "x" << attributes.height << " at " << rootX << "," << rootY
             << " on the screen)";
        Fail(what.str());
    }
    const bool direct = shot->bits_per_pixel == 32 && shot->red_mask == 0xFF0000 &&
                        shot->green_mask == 0xFF00 && shot->blue_mask == 0xFF &&
                        shot->byte_order == LSBFirst;
    for (int row = 0; row < bottom - top; ++row) {
        if (direct) {
            const auto* line =
                reinterpret_cast<const std::uint32_t*>(shot->data + row * shot->bytes_per_line);
            for (int column = 0; column < right - left; ++column)
                image.At(left + column, top + row) = line[column] & 0xFFFFFF;
        } else {
            for (int column = 0; column < right - left; ++column)
                image.At(left + column, top + row) =
                    static_cast<std::uint32_t>(XGetPixel(shot, column, row)) & 0xFFFFFF;
        }
    }
    XDestroyImage(shot);
    return image;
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
