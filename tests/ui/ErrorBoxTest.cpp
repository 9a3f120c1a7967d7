// Exceptions escaping handlers go to the application's error box; the
// program carries on. A scroll handler's is in ScrollBarTest (the position
// it leaves), through the message loop in MessageLoopTest.
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/ProbeForm.h"
#include "tests/ui/TestPlatform.h"

namespace {

class HandlerErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        probe::Reset();
        testplatform::TakeErrorBoxMessages();
    }
    void TearDown() override
    {
        probe::Reset();
        if (Form != nullptr)
            Form->CancelMouseCapture();
    }

    TProbeForm* Form = nullptr;
};

TEST_F(HandlerErrors, AnExceptionEscapingFormCreateIsShownAndTheFormIsStillMadeAndOpens)
{
    probe::OnFormCreate = [&] { throw std::runtime_error("Out of memory: no bitmap"); };
    TProbeForm* form = nullptr;
    Application->CreateForm(form);

    EXPECT_EQ(testplatform::TakeErrorBoxMessages(),
              std::vector<std::string>{"Out of memory: no bitmap"});
    ASSERT_NE(form, nullptr);
    // Fully loaded: the failure came after the layout.
    ASSERT_NE(form->Bar, nullptr);
    EXPECT_EQ(form->Bar->Max(), 1000);
    form->Show();
    testplatform::PumpEvents();
    EXPECT_TRUE(testplatform::IsShown(*form));
}

struct HandlerCase {
    const char* Name;
    std::function<void(TProbeForm&)> Trigger;
};

void PrintTo(const HandlerCase& c, std::ostream* os)
{
    *os << c.Name;
}

class EachHandler : public HandlerErrors, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(EachHandler, ExceptionIsShownNotPropagatedAndTheNextEventIsDelivered)
{
    Application->CreateForm(Form);
    TProbeForm* form = Form;
    // Only the first call fails: the release that the error box delivers to
    // end a press must not fail as well here.
    bool failed = false;
    probe::OnMouse = [&](const probe::MouseEvent&) {
        if (!std::exchange(failed, true))
            throw std::runtime_error("handler failed");
    };

    EXPECT_NO_THROW(GetParam().Trigger(*form));
    EXPECT_EQ(testplatform::TakeErrorBoxMessages(), std::vector<std::string>{"handler failed"});

    // The same event again, now handled without error, is delivered.
    probe::OnMouse = nullptr;
    probe::MouseEvents.clear();
    GetParam().Trigger(*form);
    EXPECT_EQ(probe::MouseEvents.size(), 1u);
    EXPECT_TRUE(testplatform::TakeErrorBoxMessages().empty());
}

// The box is modal and takes the mouse: the drag is over before it opens,
// with a release delivered to the control that held it. That release runs
// a handler of its own, which may fail as well: both messages are shown,
// in order, and neither escapes.
TEST_F(HandlerErrors, TheErrorBoxEndsTheDragFirstAndAFailingReleaseIsShownToo)
{
    Application->CreateForm(Form);
    probe::OnMouse = [](const probe::MouseEvent& e) {
        if (e.What == probe::MouseEvent::Move)
            throw std::runtime_error("move failed");
        if (e.What == probe::MouseEvent::Up)
            throw std::runtime_error("release failed");
    };
    std::vector<bool> capturedWhileBoxOpen;
    std::vector<probe::MouseEvent> seenWhenTheFirstBoxOpened;
    testplatform::SetErrorBoxObserver([&](const std::string&) {
        capturedWhileBoxOpen.push_back(Form->MouseCaptureControl() != nullptr);
        if (seenWhenTheFirstBoxOpened.empty())
            seenWhenTheFirstBoxOpened = probe::MouseEvents;
    });
    Form->HandleMouseDown(mbLeft, ssLeft, 100, 70);
    EXPECT_NO_THROW(Form->HandleMouseMove(ssLeft, 90, 70));
    testplatform::SetErrorBoxObserver(nullptr);
    EXPECT_EQ(testplatform::TakeErrorBoxMessages(),
              (std::vector<std::string>{"move failed", "release failed"}));
    EXPECT_EQ(capturedWhileBoxOpen, (std::vector<bool>{false, false}));
    ASSERT_EQ(seenWhenTheFirstBoxOpened.size(), 3u);
    EXPECT_EQ(seenWhenTheFirstBoxOpened[2].What, probe::MouseEvent::Up);
    EXPECT_EQ(seenWhenTheFirstBoxOpened[2].Target, "Picture");
    EXPECT_EQ(seenWhenTheFirstBoxOpened[2].Button, mbLeft);
    EXPECT_EQ(Form->MouseCaptureControl(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Probe, EachHandler,
    ::testing::Values(
        HandlerCase{"MouseDown",
                    [](TProbeForm& f) { f.HandleMouseDown(mbRight, ssRight, 100, 70); }},
        HandlerCase{"MouseMove", [](TProbeForm& f) { f.HandleMouseMove(0, 100, 70); }},
        HandlerCase{"MouseUp", [](TProbeForm& f) { f.HandleMouseUp(mbLeft, 0, 100, 70); }}),
    [](const ::testing::TestParamInfo<HandlerCase>& paramInfo) { return paramInfo.param.Name; });

}  // namespace
