// The main of every layer and app test program: the application object and
// the test platform are set up once, before the first test, and only when
// tests actually run (listing them must not need a display).
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/ui/TestPlatform.h"
#include "ui/Backend.h"
#include "ui/Forms.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class WindowLayerEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        Application->Initialize();
        testplatform::Initialize();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // Made here, opening nothing: listing the tests needs no display.
    Application->UseDriver(ui::MakeSystemDriver());
    int result = testplatform::RunTests([&] {
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::AddGlobalTestEnvironment(new WindowLayerEnvironment);
        return RUN_ALL_TESTS();
    });
#if defined(__SANITIZE_ADDRESS__)
    // _Exit below skips the leak check the sanitizer makes at exit. What the
    // tests made and lost is looked for here instead; what the application
    // object and the toolkit still hold is reachable and not reported.
    if (__lsan_do_recoverable_leak_check() != 0 && result == 0)
        result = 1;
#endif
    // Leaving through exit() would tear down our static application object
    // and the toolkit's own statics in an order that is not what these
    // tests are about (the program's own exit is tested end to end). The
    // results are all written by now.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(result);
}
