#pragma once
// The toolkit tests' fixture: the headless scene fixture with the toolkit's types registered and every
// class-wide debug switch the tests turn on put back off.

#include "SceneTest.h"
#include "toolkit/CoroutineActions.h"
#include "toolkit/ToolkitTypes.h"

namespace ec::test {

class ToolkitTest : public SceneTest {
protected:
    ToolkitTest() {
        RegisterToolkitTypes();
        CoroutineActions::isDebug = false;
    }
    ~ToolkitTest() override { CoroutineActions::isDebug = false; }

    // Everything logged at information level, in order.
    std::vector<std::string> InfoTexts() const {
        std::vector<std::string> out;
        for (const LogLine& line : Lines())
            if (line.level == LogLevel::Info)
                out.push_back(line.text);
        return out;
    }
};

} // namespace ec::test
