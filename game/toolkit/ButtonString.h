#pragma once
// ButtonString: a named reference to a button (see NamedReference.h). gameObject() is the button's own
// object, taken on first use and kept while that object exists; the accessors require the button bound.

#include "Button.h"
#include "toolkit/NamedReference.h"

namespace ec {

struct ButtonString : NamedReferenceOf<Button> {
    ClickEvent& onClick() const { return Value->onClick; }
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
