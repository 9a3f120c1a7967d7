#include "tests/e2e/harness/Target.h"

#include "tests/e2e/harness/Support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

namespace e2e {

namespace {

Target TheTarget;

std::string SafeName(std::string text)
{
    for (char& c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            c = '_';
    return text;
}

}  // namespace

Target ParseTarget(int& argc, char** argv)
{
    Target target;
    target.Name = Env("RULER_E2E_TARGET_NAME").empty() ? target.Name : Env("RULER_E2E_TARGET_NAME");
    if (!Env("RULER_E2E_PROGRAM").empty())
        target.Command = {Env("RULER_E2E_PROGRAM")};
    if (!Env("RULER_E2E_REFERENCE").empty())
        target.ReferenceCommand = {Env("RULER_E2E_REFERENCE")};
    target.DpiSetup = Env("RULER_E2E_DPI_SETUP");

    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const std::string& flag) { return arg.substr(flag.size()); };
        if (StartsWith(arg, "--target-name="))
            target.Name = value("--target-name=");
        else if (StartsWith(arg, "--program="))
            target.Command.insert(target.Command.begin(), value("--program=")),
                target.Command.resize(1);
        else if (StartsWith(arg, "--program-arg="))
            target.Command.push_back(value("--program-arg="));
        else if (StartsWith(arg, "--reference="))
            target.ReferenceCommand.insert(target.ReferenceCommand.begin(), value("--reference=")),
                target.ReferenceCommand.resize(1);
        else if (StartsWith(arg, "--reference-arg="))
            target.ReferenceCommand.push_back(value("--reference-arg="));
        else if (StartsWith(arg, "--env="))
            target.Environment.push_back(value("--env="));
        else if (StartsWith(arg, "--dpi-setup="))
            target.DpiSetup = value("--dpi-setup=");
        else if (StartsWith(arg, "--dpi-change="))
            target.DpiChange = value("--dpi-change=");
        else if (arg == "--own-frame")
            target.OwnFrame = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return target;
}

const Target& CurrentTarget()
{
    return TheTarget;
}

void SetCurrentTarget(Target target)
{
    TheTarget = std::move(target);
}

int RunScenarios(int argc, char** argv, std::initializer_list<PathOption> options)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const PathOption* taken = nullptr;
        for (const PathOption& option : options)
            if (StartsWith(arg, option.Flag))
                taken = &option;
        if (taken != nullptr)
            *taken->Value = arg.substr(std::string(taken->Flag).size());
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    SetCurrentTarget(ParseTarget(argc, argv));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

std::string ArtifactDirectory()
{
    std::string dir = std::string(E2E_ARTIFACT_DIR) + "/" + SafeName(TheTarget.Name);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string ArtifactPath(const std::string& label, const std::string& extension)
{
    std::string test = "outside-test";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    return ArtifactDirectory() + "/" + SafeName(test + "-" + label) + "." + extension;
}

}  // namespace e2e
