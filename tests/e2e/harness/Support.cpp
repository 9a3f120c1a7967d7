#include "tests/e2e/harness/Support.h"

#include "tests/e2e/harness/Wait.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {

[[noreturn]] void Fail(const std::string& message)
{
    throw std::runtime_error(message);
}

void Trace(const std::string& what)
{
    static const bool on = std::getenv("E2E_TRACE") != nullptr;
    static const auto start = Clock::now();
    if (on)
        std::fprintf(stderr, "[e2e %7.3f] %s\n",
                     std::chrono::duration<double>(Clock::now() - start).count(), what.c_str());
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ToolPath(const std::string& name)
{
    return std::string(E2E_TOOLS_DIR) + "/" + name;
}

}  // namespace e2e
