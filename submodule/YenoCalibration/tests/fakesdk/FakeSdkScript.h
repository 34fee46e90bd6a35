// A whole session of the fake instrument, for a program that loads the fake
// library on its own: its test cannot call the control functions in that
// process, so it writes the session into a file and names the file in the
// environment variable below. The control library reads it when it is
// loaded and then plays the instrument and the person at it: the option
// table answers the reads, and once the instrument has been calibrated in a
// scan mode the person scans the strips one after another, three presses of
// the button each (the waiting indication, the first pass, the second pass).
// Each trigger of a scan measures the strip under the instrument, and the
// i1Pro 2's scan direction follows the direction the binding asked for.
#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FakeSdkControl.h"

namespace FakeSdk {

// The file of the session, when set at the control library's loading.
inline constexpr const char* ScriptVariable = "YENO_FAKE_SDK_SCRIPT";

struct Script
{
    std::vector<std::pair<std::string, std::string>> options;
    // The strips in the order the person scans them.
    std::vector<std::vector<Sample>> strips;

    // One line an item: "option KEY=VALUE", "strip" to begin the next strip,
    // "sample" with the 36 spectral values, L*, a*, b* and R, G, B. Every
    // number is written so that reading it back gives the same float.
    std::string Text() const
    {
        std::string text;
        for (const auto& [key, value] : options) text += "option " + key + "=" + value + "\n";
        for (const auto& strip : strips) {
            text += "strip\n";
            for (const Sample& sample : strip) {
                text += "sample";
                for (float value : sample.spectrum) AppendNumber(text, value);
                for (float value : sample.lab) AppendNumber(text, value);
                for (float value : sample.rgb) AppendNumber(text, value);
                text += "\n";
            }
        }
        return text;
    }

    // The session of a text made by Text(); std::nullopt for any other.
    static std::optional<Script> Parse(const std::string& text)
    {
        Script script;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("option ", 0) == 0) {
                const std::size_t equals = line.find('=');
                if (equals == std::string::npos) return std::nullopt;
                script.options.emplace_back(line.substr(7, equals - 7), line.substr(equals + 1));
            } else if (line == "strip") {
                script.strips.emplace_back();
            } else if (line.rfind("sample", 0) == 0 && !script.strips.empty()) {
                Sample sample{};
                std::string_view rest = std::string_view(line).substr(6);
                const bool read = ReadNumbers(rest, sample.spectrum, 36) &&
                                  ReadNumbers(rest, sample.lab, 3) &&
                                  ReadNumbers(rest, sample.rgb, 3) && rest.empty();
                if (!read) return std::nullopt;
                script.strips.back().push_back(sample);
            } else if (!line.empty()) {
                return std::nullopt;
            }
        }
        return script;
    }

private:
    static void AppendNumber(std::string& text, float value)
    {
        char buffer[32];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        text += ' ';
        text.append(buffer, written.ptr);
    }

    static bool ReadNumbers(std::string_view& rest, float* values, int count)
    {
        for (int i = 0; i < count; ++i) {
            if (rest.empty() || rest.front() != ' ') return false;
            rest.remove_prefix(1);
            const auto read = std::from_chars(rest.data(), rest.data() + rest.size(), values[i]);
            if (read.ec != std::errc()) return false;
            rest.remove_prefix(static_cast<std::size_t>(read.ptr - rest.data()));
        }
        return true;
    }
};

} // namespace FakeSdk
