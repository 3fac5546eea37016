/*
 * Converts between text files and lists of step inputs, where a line's position is its step
 * number. Both readers share ReadLines, which turns a parser's std::invalid_argument into an error
 * naming the file and line. Writing and StoredAcceleration share TiltLine, so both round in the
 * same way.
 */
#include "app/RunInput.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Orbvale {

namespace {

std::vector<StepInput> ReadLines(const std::filesystem::path& file,
                                 const std::function<StepInput(std::istringstream&)>& parse) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot be read", file.string()));
    std::vector<StepInput> steps;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The parsers would skip a trailing carriage return as white space anyway; dropping it
        // keeps the line quoted in an error readable.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        try {
            steps.push_back(parse(fields));
        } catch (const std::invalid_argument& error) {
            throw std::runtime_error(
                fmt::format("{}: line {}: {}: \"{}\"", file.string(), number, error.what(), line));
        }
    }
    return steps;
}

}  // namespace

std::vector<StepInput> ReadTiltFile(const std::filesystem::path& file) {
    return ReadLines(file, [](std::istringstream& fields) {
        StepInput step;
        int brake = 0;
        std::string rest;
        // Reading into rest succeeds only when something follows the two values, so "0.250 1"
        // passes while "0.250 1 x", "0.250 2" and an empty line are refused.
        if (!(fields >> step.accelerationX >> brake) || (fields >> rest) ||
            !std::isfinite(step.accelerationX) || (brake != 0 && brake != 1))
            throw std::invalid_argument("expected an x acceleration and 1 or 0 for the brake");
        step.brake = brake == 1;
        return step;
    });
}

namespace {

std::string TiltLine(const StepInput& step) {
    return fmt::format("{:.3f} {}", step.accelerationX, step.brake ? 1 : 0);
}

}  // namespace

void WriteTiltFile(const std::filesystem::path& file, const std::vector<StepInput>& steps) {
    std::ofstream out(file, std::ios::trunc);
    for (const StepInput& step : steps) out << TiltLine(step) << '\n';
    if (!out) throw std::runtime_error(fmt::format("{}: cannot be written", file.string()));
}

// Goes through the written text instead of rounding by arithmetic, so the result matches what
// ReadTiltFile parses: 0.1234 becomes "0.123 0" and reads back as 0.123.
float StoredAcceleration(float accelerationX) {
    StepInput step;
    step.accelerationX = accelerationX;
    std::istringstream line(TiltLine(step));
    float stored = 0.0f;
    line >> stored;
    return stored;
}

std::vector<StepInput> ReadKeyFile(const std::filesystem::path& file) {
    // Words may come in any order or repeat; "left brake" holds both for that step.
    return ReadLines(file, [](std::istringstream& fields) {
        StepInput step;
        for (std::string word; fields >> word;) {
            if (word == "left")
                step.left = true;
            else if (word == "right")
                step.right = true;
            else if (word == "brake")
                step.brake = true;
            else
                throw std::invalid_argument("expected left, right or brake");
        }
        return step;
    });
}

}  // namespace Orbvale
