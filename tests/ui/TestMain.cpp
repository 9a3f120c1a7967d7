// The main of every layer and app test program: the application object and
// the test platform are set up once, before the first test, and only when
// tests actually run (listing them must not need a display).
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/ui/TestPlatform.h"
#include "ui/Forms.h"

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
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new WindowLayerEnvironment);
    const int result = RUN_ALL_TESTS();
    // Leaving through exit() would tear down our static application object
    // and the toolkit's own statics in an order that is not what these
    // tests are about (the program's own exit is tested end to end). The
    // results are all written by now.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(result);
}
