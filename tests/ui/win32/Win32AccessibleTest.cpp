// The probe form as MSAA reads it, through the proxies oleacc makes for
// native windows (AccessibleObjectFromWindow): the window named by its
// caption, holding the scroll bar, which is named by the layer's
// AccessibleName. Under Wine only the client objects answer (the window
// objects return E_NOTIMPL for all of it), both with the role of a client
// area, and neither has a value: what is asserted is what answers.
#include <windows.h>

#include <oleacc.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "tests/ui/TestPlatform.h"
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
    answer.Found = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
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

class Msaa : public ::testing::Test {
protected:
    void SetUp() override
    {
        probe::Reset();
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        Application->CreateForm(Form);
        Form->Show();
        testplatform::PumpEvents();
        Window = ui::win32::WindowOf(*Form->Peer());
        Bar = FindWindowExW(Window, nullptr, L"ScrollBar", nullptr);
        ASSERT_NE(Bar, nullptr);
    }

    void TearDown() override
    {
        CoUninitialize();
        EXPECT_TRUE(testplatform::TakeErrorBoxMessages().empty());
    }

    TProbeForm* Form = nullptr;
    HWND Window = nullptr;
    HWND Bar = nullptr;
};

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

}  // namespace
