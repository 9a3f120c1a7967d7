// The program under test (a Target) and where a test leaves its artifacts.
//
// Targets come from the command line of the test binary (CTest passes them;
// see tests/e2e/CMakeLists.txt):
//
//   --target-name=qt                  a label for messages and artifact files
//   --program=PATH                    the program, run with DISPLAY set
//   --program-arg=ARG                 (repeatable) its arguments
//   --reference=PATH                  the reference renderer (ruler_reference
//   --reference-arg=ARG               built for the same backend), run on the
//                                     same display; the harness appends the
//                                     output file's path
//   --env=NAME=VALUE                  (repeatable) added to both children
//   --dpi-setup=SHELL-COMMAND         run (by /bin/sh, with E2E_DPI and
//                                     DISPLAY set) before each child starts
//                                     when a test asks for another DPI, for
//                                     programs that do not read Xft.dpi
//   --dpi-change=SHELL-COMMAND        run (the same way) to tell the running
//                                     program that its monitor's DPI is now
//                                     E2E_DPI (it was E2E_DPI_FROM); without
//                                     it the desktop's way
//                                     is taken: Xft/DPI announced through
//                                     the XSETTINGS manager (xsettingsd)
//   --own-frame                       the program draws its window's frame
//                                     itself (Wine, unmanaged): the X window
//                                     is the whole window, and the client
//                                     area is found inside it on the screen
//
// The same values may come from the environment as RULER_E2E_TARGET_NAME,
// RULER_E2E_PROGRAM, RULER_E2E_REFERENCE, RULER_E2E_DPI_SETUP (single values
// only). To add a program, register the test binary once more in
// tests/e2e/CMakeLists.txt with another TEST_PREFIX and its own EXTRA_ARGS,
// e.g. for the Windows build run under Wine:
//   gtest_discover_tests(ruler_e2e TEST_PREFIX "e2e.wine." EXTRA_ARGS
//     --target-name=wine --program=/usr/lib/wine/wine64
//     --program-arg=<windows build>/app/ruler.exe
//     --reference=/usr/lib/wine/wine64
//     --reference-arg=<windows build>/tests/e2e/ruler_reference.exe
//     --env=WINEPREFIX=<private prefix> --env=WINEDEBUG=-all
//     "--dpi-setup=<command setting LogPixels to $E2E_DPI in the prefix>"
//     DISCOVERY_TIMEOUT 60 PROPERTIES LABELS e2e TIMEOUT 300)
// Every scenario then runs against that program too. The program's main
// window must be titled "Form1" and answer WM_DELETE_WINDOW.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace e2e {

struct Target {
    std::string Name = "program";
    std::vector<std::string> Command;
    std::vector<std::string> ReferenceCommand;
    std::vector<std::string> Environment;  // NAME=VALUE
    std::string DpiSetup;
    std::string DpiChange;
    bool OwnFrame = false;
};

// Reads the target from `argv` (removing what it uses) and the environment.
Target ParseTarget(int& argc, char** argv);
// The target the test binary was started for.
const Target& CurrentTarget();
void SetCurrentTarget(Target target);

// An option of one test binary's own, "--NAME=PATH", read into Value.
struct PathOption {
    const char* Flag;  // "--NAME="
    std::string* Value;
};
// A test binary's main: takes its own options and the target out of argv,
// then runs its tests.
int RunScenarios(int argc, char** argv, std::initializer_list<PathOption> options = {});

// Where a failing test leaves its screenshots.
std::string ArtifactDirectory();
// `label` made safe for a file name, prefixed with the running test's name.
std::string ArtifactPath(const std::string& label, const std::string& extension);

}  // namespace e2e
