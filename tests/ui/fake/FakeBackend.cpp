#include "tests/ui/fake/FakeBackend.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "ui/Backend.h"
#include "ui/Bitmap.h"
#include "ui/Form.h"

namespace fake {

Screen TheScreen;

namespace {

Size Granted;
Size BeforeMaximized;
std::vector<Size> SizeRequests;
std::vector<std::string> ErrorBoxes;
std::vector<TRect> Invalidated;
std::vector<TCursor> Cursors;
std::vector<ui::ScrollBarPeer*> Focused;
std::vector<int> PositionsShown;

class RecordingScrollBar final : public ui::ScrollBarPeer {
public:
    void SetBounds(const TRect&) override {}
    void SetRange(int, int, int, int) override {}
    void SetSteps(int, int) override {}
    void SetPosition(int position) override { PositionsShown.push_back(position); }
    void SetAccessibleName(const std::string&) override {}
};

class LimitedWindow final : public ui::FormPeer {
public:
    explicit LimitedWindow(TForm& form) : Form_(form) { Live = this; }
    ~LimitedWindow() override { Live = nullptr; }

    static inline LimitedWindow* Live = nullptr;

    void SetClientSize(int width, int height) override
    {
        SizeRequests.push_back({width, height});
        Grant({std::min(width, TheScreen.Width), std::min(height, TheScreen.Height)});
    }

    void Grant(Size granted)
    {
        if (granted == Granted)
            return;
        Granted = granted;
        Form_.HandleClientResized(granted.Width, granted.Height);
    }

    void SetMaximized(bool maximized)
    {
        if (maximized)
            BeforeMaximized = Granted;
        Grant(maximized ? Size{TheScreen.Width, TheScreen.Height} : BeforeMaximized);
        Form_.HandleMaximized(maximized);
    }
    void SetCaption(const std::string&) override {}
    void SetBorderStyle(TFormBorderStyle) override {}
    void Show() override {}
    void Close() override { Form_.HandleClosed(); }
    void Invalidate(const TRect& rect) override { Invalidated.push_back(rect); }
    void SetMouseCapture(bool) override {}
    void SetCursor(TCursor cursor) override { Cursors.push_back(cursor); }
    int Dpi() const override { return TheScreen.Dpi; }
    void SetFocusedControl(ui::ScrollBarPeer* control) override { Focused.push_back(control); }
    void SetAccessiblePictures(const std::vector<ui::AccessiblePicture>&) override {}
    std::unique_ptr<ui::ScrollBarPeer> CreateScrollBarPeer(TScrollBar&) override
    {
        return std::make_unique<RecordingScrollBar>();
    }

private:
    TForm& Form_;
};

}  // namespace

void PrintTo(const Size& s, std::ostream* os)
{
    *os << s.Width << " x " << s.Height;
}

Size ClientSize()
{
    return Granted;
}

std::vector<Size> TakeSizeRequests()
{
    return std::exchange(SizeRequests, {});
}

void Maximize()
{
    LimitedWindow::Live->SetMaximized(true);
}

void Restore()
{
    LimitedWindow::Live->SetMaximized(false);
}

void Resize(Size size)
{
    LimitedWindow::Live->Grant(size);
}

std::vector<std::string> TakeErrorBoxMessages()
{
    return std::exchange(ErrorBoxes, {});
}

std::vector<TRect> TakeInvalidated()
{
    return std::exchange(Invalidated, {});
}

std::vector<TCursor> TakeCursors()
{
    return std::exchange(Cursors, {});
}

std::vector<ui::ScrollBarPeer*> TakeFocusedControls()
{
    return std::exchange(Focused, {});
}

std::vector<int> TakeScrollBarPositions()
{
    return std::exchange(PositionsShown, {});
}

namespace {

// What the layer is told reaches the fake's window and its records; the
// rest is a window system with nothing to start or run.
class FakeDriver final : public ui::SystemDriver {
public:
    void Initialize() override {}
    void Finalize() override {}
    std::unique_ptr<ui::FormPeer> CreateFormPeer(TForm& form) override
    {
        Granted = {};
        SizeRequests.clear();
        return std::make_unique<LimitedWindow>(form);
    }
    std::unique_ptr<TBitmap> CreateBitmap(int, int, TColor) override
    {
        throw std::runtime_error("this backend makes no bitmaps");
    }
    void RunMessageLoop() override {}
    void QuitMessageLoop() override {}
    void ShowErrorBox(const std::string&, const std::string& message) override
    {
        ErrorBoxes.push_back(message);
    }
    void SetScreenCursor(TCursor) override {}
    int PrimaryScreenDpi() override { return TheScreen.Dpi; }
    std::string ProgramName() override { return "fake"; }
    std::string ToolkitName() override { return "fake"; }
};

}  // namespace

}  // namespace fake

std::unique_ptr<ui::SystemDriver> ui::MakeSystemDriver()
{
    return std::make_unique<fake::FakeDriver>();
}
