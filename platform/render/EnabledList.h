#pragma once
// EnabledList: the components of one kind that are enabled on active objects, in enabling order, kept by
// their OnEnable and OnDisable (and their destructor, should an object go without its disable hook), so
// that the renderer finds cameras, lights and renderers without walking the scenes. Internal to render.

#include <algorithm>
#include <vector>

namespace ec {

template <class T>
class EnabledList {
public:
    void Add(T* c) {
        if (std::find(items.begin(), items.end(), c) == items.end())
            items.push_back(c);
    }
    void Remove(T* c) {
        auto it = std::find(items.begin(), items.end(), c);
        if (it != items.end())
            items.erase(it);
    }
    const std::vector<T*>& Items() const { return items; }

private:
    std::vector<T*> items;
};

} // namespace ec
