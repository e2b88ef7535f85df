#pragma once
// ScriptedInput: timed pointer and key events from a JSON list, for tests and for `--input FILE`:
//   [{"t": 0.5, "type": "down", "x": 270, "y": 300},
//    {"t": 0.6, "type": "move", "x": 270, "y": 420},
//    {"t": 0.7, "type": "up",   "x": 270, "y": 420},
//    {"t": 2.0, "type": "key",  "key": "Space"}]
// or {"events": [...]}. t is seconds of game time (from the start of the run); x and y are pixels from
// the bottom left of the screen; "x" and "y" may be omitted for "up" (the last position is kept). Other
// types: "keydown", "keyup" ("key" is a press and a release). Events are delivered in time order (events
// with the same t keep their order). Bad entries are refused with a ScriptedInputError naming the entry
// and what is wrong.

#include "InputSource.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace ec {

class ScriptedInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptedInput : public InputSource {
public:
    struct Timed {
        double time;
        InputEvent event;
    };

    explicit ScriptedInput(std::vector<Timed> events);
    static std::shared_ptr<ScriptedInput> Parse(const nlohmann::json& script,
                                                const std::string& what = "input");
    // Reads a script file: a regular file of at most maxDataFileBytes (DataFile.h), else ScriptedInputError.
    static std::shared_ptr<ScriptedInput> Load(const std::string& path);

    void Poll(double time, std::vector<InputEvent>& out) override;
    bool Finished() const override { return next >= events.size(); }
    const std::vector<Timed>& Events() const { return events; }

private:
    std::vector<Timed> events;
    size_t next = 0;
};

} // namespace ec
