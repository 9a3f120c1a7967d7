// The form window's client area as MSAA reads it: Windows' own object for
// it (named by the caption, its children the child windows), with the
// pictures the form tells of as simple elements after those children. The
// windowless controls have no window for Windows to describe.
#pragma once

#include <string>
#include <vector>

#include "ui/Driver.h"
#include "ui/win32/Win32System.h"

namespace ui::win32 {

class ClientObject;

class ClientAccessibility {
public:
    explicit ClientAccessibility(HWND window) : Window_(window) {}
    // Clients may hold the object longer: it is cut off from the window.
    ~ClientAccessibility();
    ClientAccessibility(const ClientAccessibility&) = delete;
    ClientAccessibility& operator=(const ClientAccessibility&) = delete;

    struct Picture {
        std::wstring Name;
        RECT Rect;  // client pixels
    };
    // Each rename, move, arrival or departure is announced (NotifyWinEvent).
    void SetPictures(const std::vector<AccessiblePicture>& pictures);

    // WM_GETOBJECT's answer for the client area, made at the first asking;
    // 0 for any other object, which Windows then makes itself.
    LRESULT ObjectFor(WPARAM flags, LPARAM objectId);

    HWND Window() const { return Window_; }
    const std::vector<Picture>& Pictures() const { return Pictures_; }
    // The child id of the first picture: after the child windows.
    long FirstPictureId() const;

private:
    HWND Window_;
    std::vector<Picture> Pictures_;
    ClientObject* Object_ = nullptr;
};

}  // namespace ui::win32
