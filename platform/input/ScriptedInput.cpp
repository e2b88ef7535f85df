/*
 * Turns a JSON script into time-sorted input events and hands them out as the clock reaches them.
 * Load reads and parses a file and passes the result to Parse, which checks each entry and builds
 * the list; the constructor sorts it and Poll walks it with the index `next`. That index only
 * moves forward, so an event is delivered once and a script cannot be rewound. One bad entry
 * abandons the whole script.
 */
#include "ScriptedInput.h"

#include "DataFile.h"
#include "JsonText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace ec {

// Poll stops at the first event that is not due, so the list must be in time order. The sort has
// to be stable because a "key" entry adds a press and a release with the same time.
ScriptedInput::ScriptedInput(std::vector<Timed> e) : events(std::move(e)) {
    std::stable_sort(events.begin(), events.end(),
                     [](const Timed& a, const Timed& b) { return a.time < b.time; });
}

std::shared_ptr<ScriptedInput> ScriptedInput::Parse(const nlohmann::json& script, const std::string& what) {
    const nlohmann::json* list = &script;
    if (script.is_object()) {
        if (!script.contains("events"))
            throw ScriptedInputError(what + ": expected a list of events or {\"events\": [...]}");
        list = &script["events"];
    }
    if (!list->is_array())
        throw ScriptedInputError(what + ": expected a list of events");
    std::vector<Timed> out;
    // Follows the order of the list, not of the times: an "up" without coordinates takes the
    // position of the nearest earlier entry that gave one, or 0, 0 if none did.
    Vector2 last{0, 0};
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& e = (*list)[i];
        // Always throws, so the code after a failed check can rely on what was checked.
        auto fail = [&](const std::string& why) {
            throw ScriptedInputError(fmt::format("{}: event {} ({}): {}", what, i, e.dump(), why));
        };
        if (!e.is_object())
            fail("an event is an object {\"t\": seconds, \"type\": ...}");
        // A NaN would break the ordering the sort depends on, and an infinite time would never
        // come due, so Finished would stay false.
        if (!e.contains("t") || !e["t"].is_number() || !std::isfinite(e["t"].get<double>()) ||
            e["t"].get<double>() < 0)
            fail("\"t\" must be a number of seconds from 0 on");
        if (!e.contains("type") || !e["type"].is_string())
            fail("\"type\" must be \"down\", \"up\", \"move\", \"key\", \"keydown\" or \"keyup\"");
        // Refusing unknown keys makes a typo such as "buton" an error instead of a silent button
        // 0.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "t" && it.key() != "type" && it.key() != "x" && it.key() != "y" &&
                it.key() != "key" && it.key() != "button")
                fail("unknown key '" + it.key() + "'");
        double t = e["t"].get<double>();
        std::string type = e["type"].get<std::string>();
        bool pointer = type == "down" || type == "up" || type == "move";
        bool key = type == "key" || type == "keydown" || type == "keyup";
        if (!pointer && !key)
            fail("unknown type '" + type + "'");
        if (pointer) {
            bool hasX = e.contains("x"), hasY = e.contains("y");
            if (hasX != hasY)
                fail("give both \"x\" and \"y\"");
            if (!hasX && type != "up")
                fail("a \"" + type + "\" needs \"x\" and \"y\"");
            if (hasX) {
                // Converting a double beyond float's range to float is undefined, so the size is
                // checked first; a NaN fails the comparison too.
                auto pixels = [](const nlohmann::json& v) {
                    return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
                };
                if (!pixels(e["x"]) || !pixels(e["y"]))
                    fail("\"x\" and \"y\" are numbers of pixels");
                last = {e["x"].get<float>(), e["y"].get<float>()};
            }
            const nlohmann::json& buttonValue = e.contains("button") ? e["button"] : nlohmann::json(0);
            // Compared as 64 bits before narrowing, so 4294967296 is refused and cannot wrap to
            // button 0.
            if (!buttonValue.is_number_integer() || buttonValue.get<int64_t>() < 0 ||
                buttonValue.get<int64_t>() > 2)
                fail("\"button\" is 0, 1 or 2");
            int button = buttonValue.get<int>();
            InputEvent ev = type == "down" ? InputEvent::Down(last, button)
                            : type == "up" ? InputEvent::Up(last, button)
                                           : InputEvent::Move(last);
            out.push_back({t, ev});
        } else {
            if (!e.contains("key") || !e["key"].is_string())
                fail("a key event needs \"key\" (e.g. \"Space\")");
            KeyCode k = KeyCodeFromName(e["key"].get<std::string>());
            if (k == KeyCode::None)
                fail("unknown key name '" + e["key"].get<std::string>() + "'");
            // A "key" passes both this test and the next: at t 2.0 it adds a press and then a
            // release, both at 2.0.
            if (type != "keyup")
                out.push_back({t, InputEvent::KeyPress(k)});
            if (type != "keydown")
                out.push_back({t, InputEvent::KeyRelease(k)});
        }
    }
    return std::make_shared<ScriptedInput>(std::move(out));
}

std::shared_ptr<ScriptedInput> ScriptedInput::Load(const std::string& path) {
    std::string error;
    std::optional<std::string> text = ReadRegularFile(path, error);
    if (!text)
        throw ScriptedInputError("cannot read the input script: " + error);
    nlohmann::json j;
    try {
        j = ParseJsonText(*text, path);
    } catch (const JsonTooDeepError& e) {
        // Nesting that is too deep keeps its own message, without the "not JSON" label of the next
        // handler.
        throw ScriptedInputError(e.what());
    } catch (const std::exception& e) {
        throw ScriptedInputError(path + ": not JSON: " + e.what());
    }
    return Parse(j, path);
}

// Appends to `out` without clearing it. After a long frame, everything that came due is delivered
// in one call.
void ScriptedInput::Poll(double time, std::vector<InputEvent>& out) {
    // A little slack so that "t": 0.5 is due in the frame whose clock reads 0.49999999.
    while (next < events.size() && events[next].time <= time + 1e-6)
        out.push_back(events[next++].event);
}

} // namespace ec
