// The window's size rule through its transitions: the layout sizing the
// form, the window system's reports, maximize and restore, and a scale
// change while maximized.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/WindowSize.h"

namespace window_size {
namespace {

using ui::ClientSize;
using Size = std::optional<ClientSize>;

constexpr ClientSize k100{994, 195};
constexpr ClientSize k200{1988, 390};
constexpr ClientSize kScreen{1920, 1080};

struct Step {
    enum Kind { Design, Report, Maximize, PutBack } What;
    ClientSize Given{};
    bool Maximized = false;
    // Design and PutBack: the size the window is to be asked for;
    // Maximize: whether a maximized window was restored.
    Size Asked;
    bool Restored = false;
    ClientSize Window{};  // the window's size after the step
};

Step Designed(ClientSize size, Size asked, ClientSize window)
{
    return {Step::Design, size, false, asked, false, window};
}
Step Reported(ClientSize size)
{
    return {Step::Report, size, false, std::nullopt, false, size};
}
Step Maximized(bool maximized, bool restored, ClientSize window)
{
    return {Step::Maximize, {}, maximized, std::nullopt, restored, window};
}
Step PutBack(Size asked, ClientSize window)
{
    return {Step::PutBack, {}, false, asked, false, window};
}

struct Case {
    const char* Name;
    std::vector<Step> Steps;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.Name;
}

const Case kCases[] = {
    {"OpensAtItsDesignedSize", {Designed(k100, k100, k100), PutBack(std::nullopt, k100)}},
    {"GrantedLessIsAskedAgainOnADpiChange",
     {Designed(k200, k200, k200), Reported({1600, 390}), PutBack(k200, k200),
      PutBack(std::nullopt, k200)}},
    {"AnOfferedSizeIsReplacedByTheDesignedOne",
     {Designed(k100, k100, k100), Reported({1200, 300}), PutBack(k100, k100)}},
    {"MaximizedKeepsTheWindowSystemsSizeAndRestoredPutsItBack",
     {Designed(k100, k100, k100), Maximized(true, false, k100), Reported(kScreen),
      PutBack(std::nullopt, kScreen), Maximized(false, true, kScreen), PutBack(k100, k100)}},
    {"AScaleChangeWhileMaximizedIsPutBackOnRestore",
     {Designed(k100, k100, k100), Maximized(true, false, k100), Reported(kScreen),
      Designed(k200, std::nullopt, kScreen), Maximized(false, true, kScreen), PutBack(k200, k200)}},
    {"RestoredToItsSizeBeforeTheStateIsReportedAsksNothing",
     {Designed(k100, k100, k100), Maximized(true, false, k100), Reported(kScreen), Reported(k100),
      Maximized(false, true, k100), PutBack(std::nullopt, k100)}},
    {"OnlyAChangeOfStateCounts",
     {Designed(k100, k100, k100), Maximized(false, false, k100), Maximized(true, false, k100),
      Maximized(true, false, k100), Maximized(false, true, k100), Maximized(false, false, k100)}},
    {"NothingDesignedIsNothingToPutBack",
     {Reported({500, 300}), PutBack(std::nullopt, {500, 300}),
      Designed({0, 195}, ClientSize{0, 195}, {0, 195}), Reported({500, 300}),
      PutBack(std::nullopt, {500, 300})}},
};

class WindowSizeSteps : public ::testing::TestWithParam<Case> {};

TEST_P(WindowSizeSteps, AnswerAtEachStep)
{
    ui::WindowSize size;
    int n = 0;
    for (const Step& s : GetParam().Steps) {
        const std::string step = "step " + std::to_string(++n);
        switch (s.What) {
        case Step::Design:
            size.Design(s.Given);
            EXPECT_EQ(size.Designed(), s.Given) << step;
            EXPECT_EQ(size.Ask(), s.Asked) << step;
            break;
        case Step::Report: size.Reported(s.Given); break;
        case Step::Maximize:
            EXPECT_EQ(size.SetMaximized(s.Maximized), s.Restored) << step;
            EXPECT_EQ(size.Maximized(), s.Maximized) << step;
            break;
        case Step::PutBack: EXPECT_EQ(size.PutBack(), s.Asked) << step; break;
        }
        EXPECT_EQ(size.Window(), s.Window) << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Transitions, WindowSizeSteps, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.Name);
                         });

}  // namespace
}  // namespace window_size
