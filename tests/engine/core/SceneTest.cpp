/*
 * Drives a scene frame by frame through the harness and checks object lifetime, hook order,
 * lookup, template cloning, load errors, routines and transforms. Tests build objects with make(),
 * advance time with h.step() or h.run(), then compare the outcome. Recorder components append
 * "label:Hook" strings to the fixture's shared log, so hook order is checked as a plain list.
 * Where an object may be gone, tests ask a Handle whether it exists, because the raw pointer can
 * no longer be used by then.
 */
#include "engine/core/Scene.h"
#include "TestComponents.h"
#include "engine/harness/Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::Linker;
using enginetest::Recorder;

namespace {

class SceneTest : public ::testing::Test {
protected:
    // Runs before each test, after the harness member is already built, so the same two types are
    // registered repeatedly with the one TypeRegistry instance.
    void SetUp() override { enginetest::registerTestTypes(); }
    // Members are destroyed in reverse order of declaration, so this has to stay above h.
    std::vector<std::string> log; // outlives the scene, which logs while closing
    Harness h;
    Scene& scene() { return h.scene(); }
    GameObject* make(const std::string& name, GameObject* parent = nullptr,
                     const std::string& tag = "") {
        GameObject* o = scene().createObject(name, parent);
        o->tag = tag;
        return o;
    }
};

TEST_F(SceneTest, DestroyedObjectStillExistsUntilTheEndOfTheFrame) {
    GameObject* o = make("Enemy");
    Handle<GameObject> handle(o);
    struct Killer : Component {
        GameObject* victim = nullptr;
        bool sawAlive = false;
        void Update() override {
            if (victim) {
                victim->destroy();
                // The handle is made after destroy() and within the same Update, so it shows that
                // the object is still there for the rest of the frame.
                sawAlive = Handle<GameObject>(victim).exists();
                // Cleared so that a later Update does not follow a pointer whose object is gone.
                victim = nullptr;
            }
        }
    };
    auto* k = make("Killer")->add<Killer>();
    k->victim = o;
    h.step();
    EXPECT_TRUE(k->sawAlive);
    EXPECT_FALSE(handle.exists());
    EXPECT_EQ(scene().find("Enemy"), nullptr);
}

TEST_F(SceneTest, DelayedDestructionWaitsScaledSeconds) {
    Handle<GameObject> o(make("Shot"));
    // The delay counts scaled time: 0.4 s leaves it pending, the paused second adds nothing, and
    // the last 0.2 s brings the total to 0.6 s, past the 0.5 s asked for.
    o->destroy(0.5f);
    h.run(0.4f);
    EXPECT_TRUE(o.exists());
    engine::Time::setTimeScale(0.0f);
    h.run(1.0f);
    EXPECT_TRUE(o.exists()) << "a paused game holds the delay";
    engine::Time::setTimeScale(1.0f);
    h.run(0.2f);
    EXPECT_FALSE(o.exists());
}

TEST_F(SceneTest, DestroyingAComponentAloneKeepsItsObject) {
    GameObject* o = make("Tower");
    auto* r = o->add<Recorder>("r", &log);
    Handle<Recorder> rh(r);
    h.step();
    r->destroy();
    EXPECT_TRUE(rh.exists()) << "destruction takes effect at the end of the frame";
    // From here on r dangles, so the checks below go through the handle, the object and the log.
    h.step();
    EXPECT_FALSE(rh.exists());
    EXPECT_EQ(o->get<Recorder>(), nullptr);
    EXPECT_NE(scene().find("Tower"), nullptr);
    EXPECT_EQ(log.back(), "r:OnDestroy");
}

TEST_F(SceneTest, HooksRunInFrameOrderAndStartPrecedesFirstUpdate) {
    // Awake and OnEnable run inside add(), before any frame. Start waits for the first step and
    // shares it with the first Update, so two steps log one Start and two Updates.
    make("A")->add<Recorder>("a", &log);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    h.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update",
                                             "a:Update"}));
}

TEST_F(SceneTest, InactiveObjectIsNotAwokenUntilActivated) {
    GameObject* popup = make("Popup");
    popup->setActive(false);
    // On an inactive object add() runs no hooks, so the label and log can be set afterwards
    // without missing Awake. On an active object they have to go through the constructor
    // arguments.
    auto* r = popup->add<Recorder>();
    r->label = "p";
    r->log = &log;
    h.step();
    EXPECT_TRUE(log.empty());
    popup->setActive(true);
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:Update"}));
    // OnDisable is logged by the setActive() call itself, with no step in between.
    popup->setActive(false);
    EXPECT_EQ(log.back(), "p:OnDisable");
}

TEST_F(SceneTest, TaggedObjectsComeInHierarchyOrderAndInactiveSubtreesAreSkipped) {
    GameObject* road = make("Road0", nullptr, "Road");
    make("Spawn", road, "Respawn");
    GameObject* a = make("W0", road, "WayPoint");
    make("W0a", a, "WayPoint");
    // Hidden carries the tag but is switched off below. UnderHidden stays active itself and must
    // be left out only because of its parent.
    GameObject* hidden = make("Hidden", road, "WayPoint");
    make("UnderHidden", hidden, "WayPoint");
    hidden->setActive(false);
    // Added after the hidden branch, so finding it shows that the search goes on past a skipped
    // subtree. W0a comes before it because children are visited before the next sibling.
    make("W1", road, "WayPoint");

    std::vector<GameObject*> found;
    road->collectTagged("WayPoint", found);
    std::vector<std::string> names;
    for (auto* o : found)
        names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"W0", "W0a", "W1"}));
}

TEST_F(SceneTest, FindsChildrenByPath) {
    GameObject* popup = make("Popup");
    GameObject* label = make("ScoreLabel", popup);
    GameObject* number = make("Number", label);
    struct Case {
        const char* path;
        GameObject* expected;
    };
    // Paths are relative to the object asked, and an empty path gives that object itself. "Number"
    // alone finds nothing because each part of a path names a direct child, not a deeper
    // descendant.
    const Case cases[] = {{"ScoreLabel/Number", number},
                          {"ScoreLabel", label},
                          {"", popup},
                          {"Number", nullptr},
                          {"ScoreLabel/x", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(popup->find(c.path), c.expected) << c.path;
    // Asked of the scene, the path starts with the name of a root object.
    EXPECT_EQ(scene().find("Popup/ScoreLabel/Number"), number);
}

TEST_F(SceneTest, InstantiatedTemplateRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* outside = make("Outside");
    // The references use different spellings: "Tower/Muzzle" starts at the root's own name, while
    // "Muzzle" is a path below the root. "." on Muzzle means the root of the tree, not Muzzle
    // itself, as the target check on the clones shows. A peer names an object too, and resolves to
    // the Linker on it.
    const nlohmann::json tree = nlohmann::json::parse(R"([{
        "name": "Tower", "components": [{"type": "Linker", "value": 7, "weights": [1, 2],
                                          "target": "Tower/Muzzle", "peer": "Muzzle"}],
        "children": [{"name": "Muzzle", "components": [{"type": "Linker", "target": "."}]}]
    }])");
    auto built = h.engine().templates().build(tree, "test-tower.json", "");
    Template t;
    // The built object is moved into the template, so the first entry of built must not be used
    // afterwards.
    t.prototype = std::move(built.front());
    // An outer reference set on the prototype is kept by clones.
    t.prototype->find("Muzzle")->get<Linker>()->peer = Handle<Linker>(outside->add<Linker>());

    GameObject* a = scene().instantiate(t, Vec3{1, 2, 0});
    GameObject* b = scene().instantiate(t, Vec3{3, 4, 0});
    // Two clones are checked so that a reference left pointing into the prototype or into the
    // other clone would be noticed.
    for (GameObject* clone : {a, b}) {
        auto* root = clone->get<Linker>();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->value, 7);
        EXPECT_EQ(root->weights, (std::vector<float>{1, 2}));
        EXPECT_EQ(root->target.get(), clone->find("Muzzle"));
        EXPECT_EQ(root->peer.get(), clone->find("Muzzle")->get<Linker>());
        EXPECT_EQ(clone->find("Muzzle")->get<Linker>()->target.get(), clone);
        // Outside does not belong to the template, so both clones share this one Linker.
        EXPECT_EQ(clone->find("Muzzle")->get<Linker>()->peer.get(), outside->get<Linker>());
    }
    EXPECT_NE(a->instanceId(), b->instanceId());
    EXPECT_EQ(b->transform.position(), (Vec3{3, 4, 0}));
}

TEST_F(SceneTest, BadContentNamesTheFilePointerAndReason) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each message is the file name, a JSON pointer with indexes from 0, and the reason. A bad
    // field adds its name to the pointer, as in /0/components/0/speed, while an unknown key on an
    // object stops at the object, /0.
    const Case cases[] = {
        {R"([{"name": "A", "components": [{"type": "Nope"}]}])",
         "bad.json: /0/components/0: unknown component type \"Nope\""},
        {R"([{"name": "A", "components": [{"type": "Linker", "value": "x"}]}])",
         "bad.json: /0/components/0/value: bad value for Linker.value"},
        {R"([{"name": "A", "components": [{"type": "Linker", "speed": 1}]}])",
         "bad.json: /0/components/0/speed: Linker has no field \"speed\""},
        {R"([{"name": "A", "components": [{"type": "Linker", "target": "B"}]}])",
         "bad.json: /0/components/0/target: reference \"B\" names no object"},
        {R"([{"name": "A", "colour": 1}])", "bad.json: /0: unknown key \"colour\""},
    };
    for (const auto& c : cases) {
        try {
            h.engine().templates().build(nlohmann::json::parse(c.json), "bad.json", "");
            // Reached only if build() accepted the bad content without throwing.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const std::exception& e) {
            // Looks for the expected text anywhere in the message, so more text may surround it.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << e.what() << "\n  expected: " << c.expected;
        }
    }
}

TEST_F(SceneTest, AnimationEventsCanCallDeclaredMethodsByName) {
    auto* l = make("Fireball")->add<Linker>();
    // The result counts the calls made, so a name that no component declares gives 0 rather than
    // an error. The names are the ones Linker::reflect declares.
    EXPECT_EQ(l->gameObject().sendMessage("Ping"), 1);
    EXPECT_EQ(l->gameObject().sendMessage("PingWith", 4), 1);
    EXPECT_EQ(l->gameObject().sendMessage("Missing"), 0);
    EXPECT_EQ(l->calls, 2);
    EXPECT_EQ(l->lastArg, 4);
}

TEST_F(SceneTest, FindObjectOfTypeSkipsInactiveObjects) {
    GameObject* off = make("Off");
    // This Linker is created first, so a search that ignored the active state would be likely to
    // return 1 instead of 2.
    off->add<Linker>()->value = 1;
    off->setActive(false);
    make("On")->add<Linker>()->value = 2;
    ASSERT_NE(scene().findObjectOfType<Linker>(), nullptr);
    EXPECT_EQ(scene().findObjectOfType<Linker>()->value, 2);
}

// The per-frame hooks reach the components whose class overrides them, itself or through a
// base, registered or not, in the order they started; a class without them sits between.
struct Ticks : Component {
    std::vector<std::string>* log = nullptr;
    std::string label;
    // Does not check log for null, unlike Recorder, so log has to be set before the first hook
    // that calls this.
    void note(const char* hook) { log->push_back(label + ":" + hook); }
};
struct UpdatesOnly : Ticks {
    void Update() override { note("Update"); }
};
struct FixedOnly : Ticks {
    void FixedUpdate() override { note("FixedUpdate"); }
};
struct Both : Ticks {
    void Update() override { note("Update"); }
    void FixedUpdate() override { note("FixedUpdate"); }
};
// Overrides nothing itself; its hooks must be found through its base class.
struct InheritsBoth : Both {};
// Has a Start but no per-frame hook, so after the first frame it must log nothing.
struct Neither : Ticks {
    void Start() override { note("Start"); }
};
struct UnregisteredUpdates : Ticks {
    void Update() override { note("Update"); }
};

TEST_F(SceneTest, FrameHooksReachEveryClassThatHasThemInStartOrder) {
    TypeRegistry& types = TypeRegistry::instance();
    // UnregisteredUpdates is left out of these registrations on purpose; it must still receive
    // Update.
    types.add<UpdatesOnly>("SceneTest.UpdatesOnly");
    types.add<FixedOnly>("SceneTest.FixedOnly");
    types.add<Both>("SceneTest.Both");
    types.add<InheritsBoth>("SceneTest.InheritsBoth");
    types.add<Neither>("SceneTest.Neither");
    GameObject* o = make("Ticking");
    // Log and label are set after add(), which is early enough because none of these classes
    // overrides Awake or OnEnable.
    auto add = [&](Ticks* t, const char* label) {
        t->log = &log;
        t->label = label;
    };
    add(o->add<UpdatesOnly>(), "updates");
    add(o->add<Neither>(), "neither");
    add(o->add<FixedOnly>(), "fixed");
    add(o->add<InheritsBoth>(), "inherits");
    add(o->add<UnregisteredUpdates>(), "unregistered");
    add(o->add<Both>(), "both");
    h.step(); // Start
    std::vector<std::string> updates, fixed;
    for (int frames = 0; frames < 10 && fixed.empty(); ++frames) {
        log.clear();
        h.step();
        // Splits the log by hook, so order is compared within Update and within FixedUpdate, but
        // not between the two.
        for (const auto& entry : log)
            (entry.ends_with(":FixedUpdate") ? fixed : updates).push_back(entry);
    }
    EXPECT_EQ(updates, (std::vector<std::string>{"updates:Update", "inherits:Update",
                                                 "unregistered:Update", "both:Update"}));
    EXPECT_EQ(fixed, (std::vector<std::string>{"fixed:FixedUpdate", "inherits:FixedUpdate",
                                               "both:FixedUpdate"}));
}

TEST_F(SceneTest, DestroyingAnObjectEndsTheRoutinesOfItsOwnComponentsOnly) {
    struct Looping : Component {
        int* ticks = nullptr;
        // Never returns by itself, so only the scene can end it. It counts once when it runs and
        // once more for each frame it is resumed in.
        engine::Routine loop() {
            while (true) {
                ++*ticks;
                co_await engine::NextFrame{};
            }
        }
    };
    // The doomed object and its child share one counter, so a surviving routine of either would
    // show up in it.
    int doomedTicks = 0, keptTicks = 0;
    GameObject* doomed = make("Doomed");
    make("Child", doomed)->add<Looping>()->ticks = &doomedTicks;
    auto* own = doomed->add<Looping>();
    own->ticks = &doomedTicks;
    auto* kept = make("Kept")->add<Looping>();
    kept->ticks = &keptTicks;
    auto* child = doomed->child(0)->get<Looping>();
    child->startRoutine(child->loop());
    own->startRoutine(own->loop());
    kept->startRoutine(kept->loop());
    h.step();
    ASSERT_EQ(scene().routineCount(), 3u);
    doomed->destroy();
    h.step();
    // The child goes with its parent, so two of the three routines end and only the one on Kept
    // remains.
    EXPECT_EQ(scene().routineCount(), 1u);
    // Counted after the step that destroyed the object, because its routines may still run during
    // that frame.
    const int doomedSoFar = doomedTicks, keptSoFar = keptTicks;
    h.step(2);
    EXPECT_EQ(doomedTicks, doomedSoFar);
    EXPECT_EQ(keptTicks, keptSoFar + 2);
}

// Whoever keeps many handles may skip checking them while the scene has freed nothing: every
// way a handle can end moves frees(), and a frame that frees nothing leaves it.
struct FreesRow {
    const char* name;
    void (*end)(Scene&, GameObject&); ///< ends the object (or a part of it) some way
    int framesBefore;                 ///< frames in which it still exists
};
// GoogleTest finds this overload by argument type and prints the row's name instead of its raw
// bytes.
void PrintTo(const FreesRow& row, std::ostream* os) {
    *os << row.name;
}
class SceneFrees : public SceneTest, public ::testing::WithParamInterface<FreesRow> {};

TEST_P(SceneFrees, MoveWhenAHandleEndsAndOnlyThen) {
    const FreesRow& row = GetParam();
    GameObject* o = make("Shot");
    o->add<Recorder>("r", &log);
    make("Other")->add<Recorder>("o", &log);
    // Lets both objects start before the counter is first read.
    h.step(2);
    std::uint64_t before = scene().frees();
    h.step(2);
    EXPECT_EQ(scene().frees(), before) << "nothing freed, nothing moved";
    // A handle to the component rather than the object, so that the same check also serves the row
    // that destroys only the component.
    Handle<Recorder> part(o->get<Recorder>());
    row.end(scene(), *o);
    // The handle must hold before each counted step and be gone after the last. With 1, it exists,
    // one step runs, and it is gone; with 0 the loop is skipped and the end must be immediate.
    for (int i = 0; i < row.framesBefore; ++i) {
        ASSERT_TRUE(part.exists());
        EXPECT_EQ(scene().frees(), before);
        h.step();
    }
    EXPECT_FALSE(part.exists());
    EXPECT_NE(scene().frees(), before);
    // The new value becomes the baseline: once the freeing is over, further frames must leave the
    // counter still.
    before = scene().frees();
    h.step(2);
    EXPECT_EQ(scene().frees(), before);
}

// The delayed row depends on the harness's frame length: 0.04 s has to run out in the third step,
// not earlier or later. The final lambda names each test after its row, so the names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Scene, SceneFrees,
    ::testing::Values(FreesRow{"DestroyedObject", [](Scene&, GameObject& o) { o.destroy(); }, 1},
                      FreesRow{"DestroyedComponent",
                               [](Scene&, GameObject& o) { o.get<Recorder>()->destroy(); }, 1},
                      FreesRow{"DelayedDestruction",
                               [](Scene&, GameObject& o) { o.destroy(0.04f); }, 3},
                      FreesRow{"Clear", [](Scene& s, GameObject&) { s.clear(); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, WorldPositionFollowsParentScaleAndRotation) {
    GameObject* p = make("Parent");
    p->transform.localPosition = {10, 0, 1};
    p->transform.localRotation = 90;
    p->transform.localScale = {2, 2, 1};
    GameObject* c = make("Child", p);
    c->transform.localPosition = {1, 0, 0.5f};
    // The local offset (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by the
    // parent to (10, 2). Depth adds up as 1 + 0.5 = 1.5.
    const Vec3 w = c->transform.position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_NEAR(w.z, 1.5f, 1e-5);
    // Sets a world position, so the parent's transform has to be undone: the local position
    // becomes (0, 5), which scales to (0, 10), turns to (-10, 0) and lands on the origin.
    c->transform.setPosition(Vec3{0, 0, 0});
    EXPECT_NEAR(c->transform.position().x, 0, 1e-5);
    EXPECT_NEAR(c->transform.position().y, 0, 1e-5);
}

} // namespace
