/*
 * Checks calls written in scene data, where a control's event names an object, a method and
 * perhaps an argument. withCall() builds a small scene around such a call; loading it either binds
 * the call or throws a ContentError whose text is compared piece by piece. Calls that load are
 * then set off through the control, and their effect is read from the Counter they reach or, once
 * that is gone, from the log. The last test sends operations straight to the object, without a
 * control.
 */
#include "../support/LogCapture.h"
#include "UiTestSupport.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

using namespace engine;
using enginetest::Counter;

namespace {

class UiCallTest : public enginetest::UiFixture {};

/// A scene file with a GameManager and one button whose onClick is `call`.
std::string withCall(const std::string& call, const std::string& type = "Button",
                     const std::string& field = "onClick") {
    // `call` goes between the brackets of the event's list, so it may hold several calls with
    // commas between them. The object is named Ok whatever its component type, and the paths in
    // the tests depend on this nesting.
    return R"([
      {"name": "GameManager", "components": [{"type": "Counter"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Popup", "children": [
          {"name": "Ok", "components": [{"type": "UiRect"}, {"type": ")" +
           type + R"(", ")" + field + R"(": [)" + call + R"(]}]}]}]}
    ])";
}

TEST_F(UiCallTest, ABadCallFailsTheLoadNamingTheFileFieldObjectAndFix) {
    struct Case {
        const char* what;
        std::string json;
        std::vector<std::string> expected; // parts of the message
    };
    // Indexes count from 0: the Canvas is root 1, Popup its child 0, Ok the child 0 of that, and
    // the control is component 1, after the UiRect.
    const std::string at = "scenes/menu.json: /objects/1/children/0/children/0/components/1/";
    const Case cases[] = {
        {"a path that names nothing",
         withCall(R"({"object": "GameManagr", "method": "Count"})"),
         {at + "onClick/0/object: reference \"GameManagr\" names no object of this file",
          "Canvas/Popup/Ok (Button) needs the path of object names from a root of the file"}},
        {"an operation the target does not have",
         withCall(R"({"object": "GameManager", "method": "StartGame"})"),
         {at + "onClick/0/method: Canvas/Popup/Ok (Button) calls \"StartGame\" on "
               "\"GameManager\", but no component there has that operation",
          "its operations: Count, CountBy, SetLevel, Toggle", "fix \"method\"",
          "t.method(\"StartGame\", ...)"}},
        {"no operation named",
         withCall(R"({"object": "GameManager"})"),
         {at + "onClick/0/method: the name of the operation to call is missing"}},
        {"an argument that is not a whole number",
         withCall(R"({"object": "GameManager", "method": "CountBy", "arg": 1.5})"),
         {at + "onClick/0/arg: expected a whole number"}},
        {"a misspelt key",
         withCall(R"({"object": "GameManager", "method": "Count", "args": 1})"),
         {at + "onClick/0/args: unknown key"}},
        {"a slider passing its value to an operation without a float",
         withCall(R"({"object": "GameManager", "method": "Count"})", "Slider", "onValueChanged"),
         {at + "onValueChanged/0/method: Canvas/Popup/Ok (Slider) passes its value to "
               "\"Count\" of \"GameManager\", which takes no float",
          "give the call an \"arg\", or call one of its float operations: SetLevel"}},
    };
    for (const auto& c : cases) {
        // Compared with the count after the load, so the check holds whatever roots the scene
        // already has.
        const std::size_t before = scene().roots().size();
        try {
            load(c.json, "scenes/menu.json");
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const ContentError& e) {
            // The parts are searched one by one, so the wording between them is free to change.
            for (const auto& part : c.expected)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos)
                    << c.what << "\n  message: " << e.what() << "\n  expected: " << part;
        }
        // The GameManager in the same file is valid in itself, yet it must not stay in the scene
        // either.
        EXPECT_EQ(scene().roots().size(), before) << "nothing of a bad file is kept";
    }
}

TEST_F(UiCallTest, ValueCallsPassTheValueUnlessTheyGiveAnArgument) {
    load(withCall(R"({"object": "GameManager", "method": "SetLevel"},
                     {"object": "GameManager", "method": "CountBy", "arg": 7})",
                  "Slider", "onValueChanged"));
    auto* slider = scene().find("Canvas/Popup/Ok")->get<Slider>();
    auto* manager = scene().find("GameManager")->get<Counter>();
    // Sets off both calls: SetLevel has no "arg" and gets 0.4, CountBy gets its 7 whatever the
    // slider's value. Given an "arg", an operation that takes no float can be called from a slider
    // too.
    slider->setValue(0.4f);
    EXPECT_FLOAT_EQ(manager->level, 0.4f);
    EXPECT_EQ(manager->lastArg, 7);
}

TEST_F(UiCallTest, ACallWhoseTargetWasDestroyedIsReportedWhenClicked) {
    load(withCall(R"({"object": "GameManager", "method": "Count"})"));
    auto* button = scene().find("Canvas/Popup/Ok")->get<Button>();
    // Destroyed after the load, because a call to a name that is not in the file would already
    // fail there.
    scene().find("GameManager")->destroy();
    h.step();
    // Starts once the object is gone, so that what it captures comes from the click.
    enginetest::LogCapture capture;
    button->click();
    EXPECT_TRUE(capture.contains("Canvas/Popup/Ok (Button): onClick/0 calls \"Count\" on an "
                                 "object that no longer exists; point \"object\" at an object "
                                 "that lives as long as the control"))
        << capture.text();
}

TEST_F(UiCallTest, OperationsTakingBoolAndFloatCanBeDeclared) {
    auto* c = scene().createObject("C")->add<Counter>();
    // The number sent is converted to the type the operation takes: 1 and 0 become true and false,
    // and 3 becomes 3.0f.
    EXPECT_EQ(c->gameObject().sendMessage("Toggle", 1), 1);
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->gameObject().sendMessage("Toggle", 0), 1);
    EXPECT_FALSE(c->flag);
    EXPECT_EQ(c->gameObject().sendMessage("SetLevel", 3), 1);
    EXPECT_FLOAT_EQ(c->level, 3.0f);
}

} // namespace
