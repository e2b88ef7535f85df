/*
 * Shape checks for JSON asset files that report through the LoadContext: a wrong type or an
 * unexpected key ends in ctx.Fail, with a FieldScope naming the key at fault.
 */
#include "AnimationJson.h"

#include <string>

namespace ec::animjson {

void CheckObject(const nlohmann::json& j, std::initializer_list<std::string_view> allowed, LoadContext& ctx,
                 std::string_view what) {
    if (!j.is_object())
        ctx.Fail(std::string("expected ") + std::string(what) + " as an object, got " + JsonTypeName(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed)
            known = known || a == it.key();
        // An empty allowed list makes any key fail.
        if (!known) {
            FieldScope scope(ctx, it.key());
            ctx.Fail(std::string("unknown key of ") + std::string(what));
        }
    }
}

const nlohmann::json& List(const nlohmann::json& obj, const char* key, LoadContext& ctx) {
    // Static because List returns a reference: the result for an absent key must outlive the call.
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = obj.find(key);
    if (it == obj.end())
        return empty;
    if (!it->is_array()) {
        FieldScope scope(ctx, key);
        ctx.Fail("expected a list, got " + JsonTypeName(*it));
    }
    return *it;
}

} // namespace ec::animjson
