// A fixture base: the probe form made and shown, with its window and its
// native scroll bar, and no error box left behind by the test.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "tests/ui/TestPlatform.h"
#include "ui/win32/Win32Form.h"

template <class Base> class ShownProbe : public Base {
protected:
    void SetUp() override
    {
        probe::Reset();
        Application->CreateForm(Form);
        Form->Show();
        testplatform::PumpEvents();
        Window = ui::win32::WindowOf(*Form->Peer());
        Bar = FindWindowExW(Window, nullptr, L"ScrollBar", nullptr);
        ASSERT_NE(Bar, nullptr);
    }

    void TearDown() override { EXPECT_TRUE(testplatform::TakeErrorBoxMessages().empty()); }

    TProbeForm* Form = nullptr;
    HWND Window = nullptr;
    HWND Bar = nullptr;
};
