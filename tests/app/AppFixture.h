// Each test makes the main window the way the program does, and starts from
// the program's initial state.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "tests/ui/TestPlatform.h"

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Module variables start zeroed in a fresh program.
        Captura = false;
        PuntoCaptura = {};
        R = {};
        Screen->SetCursor(crDefault);
        testplatform::TakeErrorBoxMessages();
        Application->CreateForm(Form1);
        ASSERT_NE(Form1, nullptr);
        ASSERT_EQ(Form1->CurrentDpi(), 96) << "the tests assume a 96-DPI screen";
    }

    void TearDown() override
    {
        testplatform::SetErrorBoxObserver(nullptr);
        if (Form1 != nullptr)
            Form1->CancelMouseCapture();
        EXPECT_EQ(testplatform::TakeErrorBoxMessages(), std::vector<std::string>{})
            << "unexpected error boxes";
        Screen->SetCursor(crDefault);
    }
};
