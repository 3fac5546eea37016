#pragma once

#include <stdlib.h>

#include <map>
#include <optional>
#include <string>

namespace Engine::Testing {

// Sets or clears environment variables for one test and puts back what was there before.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : originals) Apply(name, value);
    }

    // An empty optional clears the variable.
    void Set(const std::string& name, const std::optional<std::string>& value) {
        if (!originals.contains(name)) {
            const char* original = getenv(name.c_str());
            originals[name] = original ? std::optional<std::string>{original} : std::nullopt;
        }
        Apply(name, value);
    }

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    std::map<std::string, std::optional<std::string>> originals;
};

}  // namespace Engine::Testing
