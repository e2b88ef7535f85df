#pragma once
// TextString: a named reference to a text label (see NamedReference.h). gameObject() is the label's own
// object, taken on first use and kept while that object exists; the accessors require the label bound.

#include "Text.h"
#include "toolkit/NamedReference.h"

#include <string>

namespace ec {

struct TextString : NamedReferenceOf<Text> {
    const std::string& text() const { return Value->text; }
    void SetText(std::string value) const { Value->text = std::move(value); }
    GameObject& gameObject() {
        if (!_gameObject)
            _gameObject = &Value->gameObject();
        return *_gameObject;
    }
    void SetActive(bool value) { gameObject().SetActive(value); }

private:
    Ref<GameObject> _gameObject;
};

} // namespace ec
