// What every part of the harness uses: failing, tracing, words and text.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// The harness's own failures end the test with a message.
[[noreturn]] void Fail(const std::string& message);
// With E2E_TRACE set, the harness says what it is doing and when.
void Trace(const std::string& what);

std::string Joined(const std::vector<std::string>& words);
bool StartsWith(const std::string& text, const std::string& prefix);
// The value of an environment variable, "" when unset.
std::string Env(const char* name);
// A file's whole content ("" when it cannot be read).
std::string ReadText(const std::string& path);
// The path of one of the scripts' tools (tools/NAME): the servers, the waits
// and the stacks of a hung program are theirs, shared with the harness.
std::string ToolPath(const std::string& name);

}  // namespace e2e
