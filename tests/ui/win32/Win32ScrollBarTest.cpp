// The native scroll bar under the probe form reporting to its form as a
// Windows scroll bar does: every request it can send (by mouse, key or its
// own menu) becomes the scroll code it stands for, and the handler is handed
// the position the bar goes to.
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "tests/ui/TestPlatform.h"
#include "tests/ui/win32/ShownProbe.h"
#include "ui/win32/Win32Form.h"

namespace {

struct RequestCase {
    const char* Name;
    int From;
    WORD Request;
    WORD Position16;  // the message's thumb position bits
    TScrollCode Code;
    int To;
};

void PrintTo(const RequestCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ScrollRequest : public ShownProbe<::testing::TestWithParam<RequestCase>> {
protected:
    void SetUp() override
    {
        ShownProbe::SetUp();
        if (HasFatalFailure())
            return;
        // The form's handler stays in place; after it, the panel follows the
        // bar as a strip does, to where the bar is about to stand.
        const TScrollEvent real = Form->Bar->OnScroll;
        ASSERT_TRUE(real);
        Form->Bar->OnScroll = [this, real](TObject* s, TScrollCode code, int& pos) {
            Codes.push_back(code);
            real(s, code, pos);
            Form->Box->SetLeft(kFollowerLeft - pos);
        };
    }
    int NativePosition() const
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        GetScrollInfo(Bar, SB_CTL, &info);
        return info.nPos;
    }

    // Where the follower stands while the bar is at 0.
    static constexpr int kFollowerLeft = probe::kBox.Left;
    std::vector<TScrollCode> Codes;
};

TEST_P(ScrollRequest, BecomesItsScrollCodeAndTheFollowerFollows)
{
    const RequestCase& c = GetParam();
    Form->Bar->SetPosition(c.From);
    Form->Box->SetLeft(kFollowerLeft - c.From);
    SendMessageW(Window, WM_HSCROLL, MAKEWPARAM(c.Request, c.Position16),
                 reinterpret_cast<LPARAM>(Bar));
    SendMessageW(Window, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(Bar));

    EXPECT_EQ(Codes, (std::vector<TScrollCode>{c.Code, scEndScroll}));
    EXPECT_EQ(Form->Bar->Position(), c.To);
    EXPECT_EQ(NativePosition(), c.To) << "the native bar shows another position";
    EXPECT_EQ(Form->Box->Left(), kFollowerLeft - c.To);
}

// The control's position is set once a request, after the handler, even by
// a handler that sets the bar's position itself: TScrollBar decides and
// tells the control once (SetScrollInfo, which the control receives as
// SBM_SETSCROLLINFO).
WNDPROC ControlProc = nullptr;
int PositionsSet = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == SBM_SETSCROLLINFO && (reinterpret_cast<const SCROLLINFO*>(l)->fMask & SIF_POS))
        ++PositionsSet;
    return CallWindowProcW(ControlProc, window, message, w, l);
}

TEST_P(ScrollRequest, SetsTheControlsPositionOnce)
{
    const RequestCase& c = GetParam();
    Form->Bar->SetPosition(c.From);
    Form->Bar->OnScroll = [this](TObject*, TScrollCode, int& pos) {
        Form->Bar->SetPosition(pos + 5);
    };
    ControlProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
    PositionsSet = 0;
    SendMessageW(Window, WM_HSCROLL, MAKEWPARAM(c.Request, c.Position16),
                 reinterpret_cast<LPARAM>(Bar));
    const int set = PositionsSet;
    SetWindowLongPtrW(Bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc));

    EXPECT_EQ(set, 1);
    EXPECT_EQ(Form->Bar->Position(), c.To);
    EXPECT_EQ(NativePosition(), c.To);
}

// WM_HSCROLL names the window it comes from, and any program may send it:
// from a window that is not one of our scroll bars, whatever user data that
// window carries (the form's own holds its peer), it is no request.
TEST_F(ScrollRequest, FromAWindowNotOneOfOurScrollBarsIsIgnored)
{
    Form->Bar->SetPosition(500);
    int bogus = 0;
    HWND other = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD, 0, 0, 1, 1, Window, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    SetWindowLongPtrW(other, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&bogus));
    for (HWND from : {other, Window}) {
        SendMessageW(Window, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                     reinterpret_cast<LPARAM>(from));
        SendMessageW(Window, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                     reinterpret_cast<LPARAM>(from));
    }
    DestroyWindow(other);

    EXPECT_EQ(Codes, std::vector<TScrollCode>{});
    EXPECT_EQ(Form->Bar->Position(), 500);
    EXPECT_EQ(NativePosition(), 500);
    EXPECT_EQ(bogus, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Probe, ScrollRequest,
    ::testing::Values(RequestCase{"LineLeft", 500, SB_LINELEFT, 0, scLineUp, 490},
                      RequestCase{"LineRight", 500, SB_LINERIGHT, 0, scLineDown, 510},
                      RequestCase{"PageLeft", 500, SB_PAGELEFT, 0, scPageUp, 450},
                      RequestCase{"PageRight", 500, SB_PAGERIGHT, 0, scPageDown, 550},
                      RequestCase{"Left", 500, SB_LEFT, 0, scTop, 0},
                      RequestCase{"Right", 500, SB_RIGHT, 0, scBottom, 1000},
                      // Sent without a thumb drag, as the bar's "Scroll here"
                      // does: the control has no tracking position of its own.
                      RequestCase{"ThumbPositionWithoutADrag", 500, SB_THUMBPOSITION, 800,
                                  scPosition, 800},
                      RequestCase{"ThumbTrackWithoutADrag", 0, SB_THUMBTRACK, 999, scTrack, 999},
                      RequestCase{"EndScrollAlone", 500, SB_ENDSCROLL, 0, scEndScroll, 500}),
    [](const ::testing::TestParamInfo<RequestCase>& paramInfo) { return paramInfo.param.Name; });

}  // namespace
