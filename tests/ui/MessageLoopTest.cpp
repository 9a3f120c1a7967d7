// Start-up as the program does it, through the message loop: an error in
// the creation handler is shown, the window opens regardless, and errors in
// later handlers do not end the loop. Kept in a program of its own: the
// first form made is the main form, which Run shows and waits for.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "tests/ui/TestPlatform.h"

namespace {

TEST(MessageLoop, ErrorsInHandlersAreShownAndTheWindowOpensAndRunsUntilClosed)
{
    probe::Reset();
    probe::OnFormCreate = [] { throw std::runtime_error("FormCreate failed"); };
    TProbeForm* form = nullptr;
    Application->CreateForm(form);
    ASSERT_EQ(Application->MainForm(), form);
    EXPECT_EQ(testplatform::TakeErrorBoxMessages(), std::vector<std::string>{"FormCreate failed"});
    EXPECT_FALSE(testplatform::IsShown(*form)) << "shown before Run";

    int presses = 0;
    probe::OnMouse = [&](const probe::MouseEvent& e) {
        if (e.What == probe::MouseEvent::Down && ++presses == 1)
            throw std::runtime_error("press failed");
    };
    form->Bar->OnScroll = [](TObject*, TScrollCode, int&) {
        throw std::runtime_error("scroll failed");
    };

    bool shownInLoop = false;
    std::vector<std::string> shownBeforeClosing;
    int positionBeforeClosing = -1;
    testplatform::Post([&] {
        shownInLoop = testplatform::IsShown(*form);
        form->HandleMouseDown(mbLeft, ssLeft, 100, 70);
        // Still running: the next posted callback is delivered.
        testplatform::Post([&] {
            form->Bar->Scroll(scLineDown);
            testplatform::Post([&] {
                form->HandleMouseDown(mbLeft, ssLeft, 100, 70);
                form->HandleMouseUp(mbLeft, 0, 100, 70);
                shownBeforeClosing = testplatform::TakeErrorBoxMessages();
                positionBeforeClosing = form->Bar->Position();
                form->Close();
            });
        });
    });
    Application->Run();

    EXPECT_TRUE(shownInLoop);
    EXPECT_EQ(shownBeforeClosing, (std::vector<std::string>{"press failed", "scroll failed"}));
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(positionBeforeClosing, 0);
    // Run returned: closing the main form ended the loop, and the forms are
    // freed with it.
    EXPECT_EQ(Application->MainForm(), nullptr);
    probe::Reset();
}

}  // namespace
