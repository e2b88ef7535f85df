#pragma once
// CallArgument: the fixed argument a persistent call passes to its operation, written in scene data as a
// plain JSON value: true/false, an integer, a number with a fraction, or text. Absent or null means "no
// fixed argument": the call passes the event's own value (a slider's value, a toggle's state) or nothing.

#include "FieldTraits.h"
#include "TypeInfo.h"

namespace ec {

struct CallArgument {
    MethodArg value;
    bool IsSet() const { return !std::holds_alternative<std::monostate>(value); }
    bool operator==(const CallArgument&) const = default;
};

void ReadField(const FieldJson& j, CallArgument& out, LoadContext& ctx);
void WriteField(const CallArgument& in, FieldJsonOut& out, WriteContext& ctx);

} // namespace ec
