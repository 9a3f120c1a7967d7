// The probe form as MSAA reads it (AccessibleObjectFromWindow): the window
// named by its caption, holding the scroll bar, which is named by the
// layer's AccessibleName, and the picture its image shows, a simple element
// of the client area named by the columns in view and announced when
// renamed. Under Wine only the client objects of Windows' own making answer
// (the window objects return E_NOTIMPL for all of it), the scroll bar's
// with the role of a client area and no value: what is asserted is what
// answers.
#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "tests/ui/TestPlatform.h"
#include "tests/ui/win32/ShownProbe.h"
#include "ui/win32/Win32Form.h"

namespace {

struct Answer {
    HRESULT Found = E_FAIL;
    long Role = 0;
    HRESULT Named = E_FAIL;
    std::wstring Name;
    long Children = -1;
};

// What the client object of `window` says of itself.
Answer Ask(HWND window)
{
    Answer answer;
    IAccessible* object = nullptr;
    answer.Found =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object));
    if (FAILED(answer.Found) || object == nullptr)
        return answer;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4)
        answer.Role = role.lVal;
    BSTR name = nullptr;
    answer.Named = object->get_accName(self, &name);
    if (name != nullptr)
        answer.Name = name;
    SysFreeString(name);
    object->get_accChildCount(&answer.Children);
    object->Release();
    return answer;
}

// The client area's object, released when it goes.
class ClientOf {
public:
    explicit ClientOf(HWND window)
    {
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&Object_));
    }
    ~ClientOf()
    {
        if (Object_ != nullptr)
            Object_->Release();
    }
    IAccessible* operator->() const { return Object_; }
    explicit operator bool() const { return Object_ != nullptr; }

    std::wstring Name(long child) const
    {
        BSTR name = nullptr;
        Object_->get_accName(Child(child), &name);
        std::wstring text = name != nullptr ? name : L"";
        SysFreeString(name);
        return text;
    }
    long Role(long child) const
    {
        VARIANT role;
        VariantInit(&role);
        return SUCCEEDED(Object_->get_accRole(Child(child), &role)) && role.vt == VT_I4 ? role.lVal
                                                                                        : 0;
    }
    // In the window's client area.
    RECT Location(HWND window, long child) const
    {
        long left = 0, top = 0, width = 0, height = 0;
        Object_->accLocation(&left, &top, &width, &height, Child(child));
        POINT corner{left, top};
        ScreenToClient(window, &corner);
        return {corner.x, corner.y, corner.x + width, corner.y + height};
    }
    static VARIANT Child(long id)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = id;
        return v;
    }

private:
    IAccessible* Object_ = nullptr;
};

struct WinEvent {
    HWND Window;
    LONG Object;
    LONG Child;
    bool operator==(const WinEvent&) const = default;
};
std::vector<WinEvent> Renamed;

void CALLBACK OnRenamed(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    Renamed.push_back({window, object, child});
}

bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

// No COM set up here: the window sets it up at the first asking, for a
// screen reader in another process (in process, Wine's oleacc needs none).
class Msaa : public ShownProbe<::testing::Test> {};

TEST_F(Msaa, TheWindowIsNamedByItsCaptionAndHoldsTheScrollBar)
{
    const Answer window = Ask(Window);
    ASSERT_EQ(window.Found, S_OK);
    EXPECT_EQ(window.Role, ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(window.Name, L"Probe");
    EXPECT_EQ(window.Children, 1);

    Form->SetCaption("Renamed");
    EXPECT_EQ(Ask(Window).Name, L"Renamed");
}

TEST_F(Msaa, TheScrollBarIsNamedByTheLayersAccessibleName)
{
    EXPECT_EQ(Ask(Bar).Named, S_FALSE) << "a bar the layout names nothing has no name";

    Form->Bar->SetAccessibleName("Probe position");
    const Answer named = Ask(Bar);
    ASSERT_EQ(named.Found, S_OK);
    EXPECT_EQ(named.Named, S_OK);
    EXPECT_EQ(named.Name, L"Probe position");
    // Wine has no scroll bar object of its own: a client area's role.
    EXPECT_EQ(named.Role, ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(named.Children, 0);

    Form->Bar->SetAccessibleName("Another");
    EXPECT_EQ(Ask(Bar).Name, L"Another");
}

TEST_F(Msaa, ThePictureIsAGraphicAfterTheScrollBarNamedByWhatIsInView)
{
    Form->Picture->SetAccessibleName("Probe picture");
    Form->Picture->Canvas();
    testplatform::PumpEvents();
    const ClientOf client(Window);
    ASSERT_TRUE(client);
    long children = 0;
    ASSERT_EQ(client->get_accChildCount(&children), S_OK);
    EXPECT_EQ(children, 2);
    IDispatch* element = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(client->get_accChild(ClientOf::Child(2), &element), S_FALSE) << "a simple element";
    EXPECT_EQ(element, nullptr);
    EXPECT_EQ(client.Role(2), ROLE_SYSTEM_GRAPHIC);
    EXPECT_EQ(client.Name(2), L"Probe picture, 0 to 199 of 200");
    EXPECT_TRUE(client.Location(Window, 2) == (RECT{15, 26, 215, 126}));
    EXPECT_EQ(client.Name(CHILDID_SELF), L"Probe") << "the window itself, as Windows names it";

    POINT middle{100, 70};
    ClientToScreen(Window, &middle);
    VARIANT hit;
    VariantInit(&hit);
    ASSERT_EQ(client->accHitTest(middle.x, middle.y, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 2);

    Renamed.clear();
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, &OnRenamed,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    Form->Picture->SetLeft(-45);
    testplatform::PumpEvents();
    UnhookWinEvent(hook);
    EXPECT_EQ(Renamed, (std::vector<WinEvent>{{Window, OBJID_CLIENT, 2}}));
    EXPECT_EQ(client.Name(2), L"Probe picture, 45 to 199 of 200");
    EXPECT_TRUE(client.Location(Window, 2) == (RECT{10, 26, 165, 126}));
}

}  // namespace
