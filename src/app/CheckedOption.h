#pragma once

#include <CLI/CLI.hpp>

#include <stdexcept>
#include <string>
#include <utility>

namespace Orbvale {

// A command-line check that reports what the parser says is wrong with a value: parse throws
// std::invalid_argument with the reason.
template <class Parse>
CLI::Validator Checked(std::string description, Parse parse) {
    return CLI::Validator(
        [parse](std::string& text) {
            try {
                parse(text);
                return std::string();
            } catch (const std::invalid_argument& error) {
                return std::string(error.what());
            }
        },
        std::move(description));
}

}  // namespace Orbvale
