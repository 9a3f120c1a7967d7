// The client size a form's window is to have: the size its layout wants,
// unless the window system sizes it (maximized), and that size put back once
// it no longer does. The window system may grant less than is asked (a
// window larger than the screen); the form then takes what it was given.
#pragma once

#include <optional>

namespace ui {

struct ClientSize {
    int Width = 0;
    int Height = 0;

    friend bool operator==(const ClientSize&, const ClientSize&) = default;
};

class WindowSize {
public:
    // The size the program or the stored layout gave the form, at the DPI
    // it is laid out for; what is scaled to another DPI.
    ClientSize Designed() const { return Designed_; }
    // The size the window has, as far as the form knows: what it was last
    // asked for or last reported.
    ClientSize Window() const { return Window_; }
    bool Maximized() const { return Maximized_; }

    // The program or the layout sized the form.
    void Design(ClientSize size) { Designed_ = size; }
    // The form took a new designed size: the size to ask its window for,
    // or none while maximized, when the window keeps the size the window
    // system gave it and the form takes that (Window()) back.
    std::optional<ClientSize> Ask();
    // The window system sized the window (maximize, restore, a limit).
    void Reported(ClientSize size) { Window_ = size; }
    // Maximized or restored; true when this restores a maximized window,
    // which is then to be given its size back (PutBack).
    bool SetMaximized(bool maximized);
    // The designed size, to ask the window for again (restored, or the DPI
    // changed), unless maximized, none is designed yet, or the window has it.
    std::optional<ClientSize> PutBack();

private:
    ClientSize Designed_;
    ClientSize Window_;
    bool Maximized_ = false;
};

}  // namespace ui
