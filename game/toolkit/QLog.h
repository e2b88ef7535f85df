#pragma once
// QLog: a placeholder for a per-class log colour table. It registers itself as QLog::Instance on creation
// (without a duplicate check); its lists are kept for the scene data and read by nothing.

#include "Engine.h"

#include <string>
#include <vector>

namespace ec {

class QLog : public Behaviour {
    EC_COMPONENT(QLog, Behaviour)

    struct QLogData {
        std::string className;
        template <class V>
        void Reflect(V& v) {
            v.Field("className", className);
        }
    };

    static inline Ref<QLog> Instance;

    std::vector<QLogData> data;
    std::vector<Color> colors;

    template <class V>
    void Reflect(V& v) {
        v.Field("data", data);
        v.Field("colors", colors);
        v.Method("CacheColors", &QLog::CacheColors);
        v.Method("DecacheColors", &QLog::DecacheColors);
    }

    void CacheColors() {}
    void DecacheColors() {}

protected:
    void Awake() override { Instance = this; }
};

} // namespace ec
