// Contacts reach only the components whose class handles them: which hooks a class
// overrides is worked out from the class itself (an override inherited from a base class
// counts, one that calls up to its base's counts), and a component whose class handles none
// is passed over while its neighbours on the object still hear every contact.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/harness/Harness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class Silent : public Component {
public:
    void Update() override {}
};

class EntersOnly : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider2D& other) override {
        if (log)
            log->push_back("enter " + other.gameObject().name);
    }
};

/// Inherits its base's handler and adds an exit handler that calls up to Component's.
class EntersAndLeaves : public EntersOnly {
public:
    void OnTriggerExit(Collider2D& other) override {
        Component::OnTriggerExit(other);
        if (log)
            log->push_back("exit " + other.gameObject().name);
    }
};

/// Handles collisions in a private override.
class HidesItsHandler : public Component {
    void OnCollisionEnter(Collider2D& /*other*/) override {}
};

struct HooksCase {
    const char* name;
    std::uint8_t hooks;
    std::uint8_t expected;
};

/// Gives `range` a tower's range: a trigger circle of radius 1 at its place.
void addRangeCircle(GameObject& range) {
    auto* circle = range.add<CircleCollider2D>();
    circle->radius = 1.0f;
    circle->isTrigger = true;
    circle->layer = "Tower";
}

/// An enemy standing inside a range made by addRangeCircle at the origin.
GameObject* addGoblinInRange(Scene& scene) {
    GameObject* enemy = scene.createObject("Goblin");
    enemy->transform.setPosition(Vec2{0.5f, 0.0f});
    auto* box = enemy->add<BoxCollider2D>();
    box->size = {0.5f, 0.5f};
    box->layer = "Enemy";
    return enemy;
}

} // namespace

TEST(ContactHooks, AClassHandlesTheHooksItOrItsBasesOverride) {
    for (const HooksCase& c : {
             HooksCase{"Silent", contactHooksOf<Silent>(), 0},
             HooksCase{"EntersOnly", contactHooksOf<EntersOnly>(), kTriggerEnterHook},
             HooksCase{"EntersAndLeaves", contactHooksOf<EntersAndLeaves>(),
                       kTriggerEnterHook | kTriggerExitHook},
             HooksCase{"HidesItsHandler", contactHooksOf<HidesItsHandler>(), kCollisionEnterHook},
             HooksCase{"BoxCollider2D", contactHooksOf<BoxCollider2D>(), 0},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(int(c.hooks), int(c.expected));
    }
}

TEST(ContactHooks, AComponentOfAClassNeverNotedHearsEveryHook) {
    struct NeverNoted : public Component {};
    Harness h;
    GameObject* o = h.scene().createObject("Unnoted");
    EXPECT_EQ(int(o->add<NeverNoted>()->contactHooks()), int(kAllContactHooks));
}

TEST(ContactHooks, EveryHandlerOnTheObjectHearsItsContactsPastComponentsThatHandleNone) {
    Component::noteContactHooks<Silent>();
    Component::noteContactHooks<EntersOnly>();
    Component::noteContactHooks<EntersAndLeaves>();
    std::vector<std::string> log;
    Harness h;
    GameObject* tower = h.scene().createObject("Range");
    addRangeCircle(*tower);
    tower->add<Silent>();
    tower->add<EntersOnly>()->log = &log;
    tower->add<Silent>();
    tower->add<EntersAndLeaves>()->log = &log;
    GameObject* enemy = addGoblinInRange(h.scene());
    h.step(3);
    enemy->transform.setPosition(Vec2{5.0f, 0.0f});
    h.step(3);
    const std::vector<std::string> expected = {"enter Goblin", "enter Goblin", "exit Goblin"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(int(tower->get<Silent>()->contactHooks()), 0);
}

namespace {

/// How the range's handler comes onto its object.
enum class Arrival {
    Added,              ///< GameObject::add before the contact
    AddedDuringContact, ///< GameObject::add after the enter: it hears the exit
    BuiltFromObjects,   ///< built from a tree of objects (a scene file) and adopted
    Instantiated,       ///< cloned from a template
};

struct ArrivalCase {
    const char* name;
    Arrival arrival;
    std::vector<std::string> expected;
};

} // namespace

TEST(ContactHooks, AHandlerHearsItsObjectsContactsHoweverItCameOntoTheObject) {
    TypeRegistry::instance().add<EntersAndLeaves>("EntersAndLeaves");
    const nlohmann::json tree = nlohmann::json::parse(
        R"([{"name": "Range", "components": [{"type": "EntersAndLeaves"}]}])");
    for (const ArrivalCase& c : {
             ArrivalCase{"added", Arrival::Added, {"enter Goblin", "exit Goblin"}},
             ArrivalCase{"added during the contact", Arrival::AddedDuringContact, {"exit Goblin"}},
             ArrivalCase{
                 "built from objects", Arrival::BuiltFromObjects, {"enter Goblin", "exit Goblin"}},
             ArrivalCase{"instantiated", Arrival::Instantiated, {"enter Goblin", "exit Goblin"}},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Harness h;
        GameObject* range = nullptr;
        Template t;
        switch (c.arrival) {
        case Arrival::Added:
            range = h.scene().createObject("Range");
            range->add<EntersAndLeaves>()->log = &log;
            break;
        case Arrival::AddedDuringContact:
            range = h.scene().createObject("Range");
            break;
        case Arrival::BuiltFromObjects:
            range = h.scene().adopt(
                std::move(h.engine().templates().build(tree, "range.json", "").front()));
            break;
        case Arrival::Instantiated:
            t.prototype = std::move(h.engine().templates().build(tree, "range.json", "").front());
            range = h.scene().instantiate(t);
            break;
        }
        if (auto* handler = range->get<EntersAndLeaves>())
            handler->log = &log;
        // The collider after the handler, as a scene file often lists them.
        addRangeCircle(*range);
        GameObject* enemy = addGoblinInRange(h.scene());
        h.step(3);
        if (c.arrival == Arrival::AddedDuringContact)
            range->add<EntersAndLeaves>()->log = &log;
        enemy->transform.setPosition(Vec2{5.0f, 0.0f});
        h.step(3);
        EXPECT_EQ(log, c.expected);
    }
}
