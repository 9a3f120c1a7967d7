// The main of every layer and app test program: the application object and
// the test platform are set up once, before the first test, and only when
// tests actually run (listing them must not need a display).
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
    return RUN_ALL_TESTS();
}
