#include "tests/ui/fake/FakeBackend.h"

#include <algorithm>
#include <utility>
#include <stdexcept>

#include "ui/Backend.h"
#include "ui/Bitmap.h"
#include "ui/Form.h"

namespace fake {

Screen TheScreen;

namespace {

Size Granted;
std::vector<std::string> ErrorBoxes;
std::vector<TRect> Invalidated;
std::vector<TCursor> Cursors;

class LimitedWindow final : public ui::FormPeer {
public:
    explicit LimitedWindow(TForm& form) : Form_(form) {}

    void SetClientSize(int width, int height) override
    {
        const Size granted{std::min(width, TheScreen.Width), std::min(height, TheScreen.Height)};
        if (granted.Width == Granted.Width && granted.Height == Granted.Height)
            return;
        Granted = granted;
        Form_.HandleClientResized(granted.Width, granted.Height);
    }
    void SetCaption(const std::string&) override {}
    void SetBorderStyle(TFormBorderStyle) override {}
    void Show() override {}
    void Close() override { Form_.HandleClosed(); }
    void Invalidate(const TRect& rect) override { Invalidated.push_back(rect); }
    void SetMouseCapture(bool) override {}
    void SetCursor(TCursor cursor) override { Cursors.push_back(cursor); }
    int Dpi() const override { return TheScreen.Dpi; }

private:
    TForm& Form_;
};

class NoScrollBar final : public ui::ScrollBarPeer {
public:
    void SetBounds(const TRect&) override {}
    void SetRange(int, int, int, int) override {}
    void SetSteps(int, int) override {}
    void SetPosition(int) override {}
};

}  // namespace

Size ClientSize()
{
    return Granted;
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

}  // namespace fake

void ui::backend::Initialize() {}
void ui::backend::Finalize() {}

std::unique_ptr<ui::FormPeer> ui::backend::CreateFormPeer(TForm& form)
{
    fake::Granted = {};
    return std::make_unique<fake::LimitedWindow>(form);
}

std::unique_ptr<ui::ScrollBarPeer> ui::backend::CreateScrollBarPeer(TScrollBar&, TForm&)
{
    return std::make_unique<fake::NoScrollBar>();
}

std::unique_ptr<TBitmap> ui::backend::CreateBitmap(int, int, TColor, int)
{
    throw std::runtime_error("this backend makes no bitmaps");
}

void ui::backend::RunMessageLoop() {}
void ui::backend::QuitMessageLoop() {}

void ui::backend::ShowErrorBox(const std::string&, const std::string& message)
{
    fake::ErrorBoxes.push_back(message);
}

void ui::backend::SetScreenCursor(TCursor) {}

int ui::backend::PrimaryScreenDpi()
{
    return fake::TheScreen.Dpi;
}

std::string ui::backend::ProgramName()
{
    return "fake";
}

std::string ui::backend::ToolkitName()
{
    return "fake";
}
