#pragma once
// Small components used by the engine's own tests.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace enginetest {

/// Records the hooks it receives into a shared log, as "name:Hook".
class Recorder : public engine::Component {
public:
    Recorder() = default;
    Recorder(std::string l, std::vector<std::string>* into) : label(std::move(l)), log(into) {}
    std::string label;
    std::vector<std::string>* log = nullptr;

    void note(const std::string& hook) {
        if (log)
            log->push_back(label + ":" + hook);
    }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void OnDisable() override { note("OnDisable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void OnDestroy() override { note("OnDestroy"); }
};

/// A component with a value field and references, to test loading and cloning.
class Linker : public engine::Component {
public:
    int value = 0;
    std::vector<float> weights;
    engine::Handle<engine::GameObject> target;
    engine::Handle<Linker> peer;
    int calls = 0;
    int lastArg = -1;

    void Ping() { ++calls; }
    void PingWith(int a) {
        ++calls;
        lastArg = a;
    }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("value", &Linker::value)
            .field("weights", &Linker::weights)
            .field("target", &Linker::target)
            .field("peer", &Linker::peer);
        t.method("Ping", &Linker::Ping).method("PingWith", &Linker::PingWith);
    }
};

inline void registerTestTypes() {
    engine::TypeRegistry::instance().add<Recorder>("Recorder");
    engine::TypeRegistry::instance().add<Linker>("Linker");
}

} // namespace enginetest
