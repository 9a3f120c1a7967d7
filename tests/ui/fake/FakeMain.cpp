// The main of the tests on the fake backend: the application is given the
// fake's driver before the first test, as a program's entry gives it its
// backend's.
#include <gtest/gtest.h>

#include "ui/Backend.h"
#include "ui/Forms.h"

int main(int argc, char** argv)
{
    Application->UseDriver(ui::MakeSystemDriver());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
