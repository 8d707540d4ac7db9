// Numbers of content files outside their field's range: a content error naming the file,
// the JSON pointer and the allowed range, never a wrapped value or an uncaught exception.

#include "TestComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/harness/Harness.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

/// A content root in a fresh folder, removed afterwards.
class ContentFolder {
public:
    ContentFolder() {
        // mkdtemp rewrites the six trailing X characters in place, so the pattern has to be a
        // writable string; afterwards it holds the name of a newly created folder that no other
        // run shares.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gatehold-content-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a test folder");
        root_ = pattern;
    }
    // The error_code overload reports a failed removal through ec instead of throwing, since an
    // exception leaving a destructor would end the whole test program.
    ~ContentFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // Parent folders come first because an ofstream does not create them: "scenes/huge.json" needs
    // root/scenes to exist.
    void write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((root_ / name).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before an engine can read the file.
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

} // namespace

TEST(ContentNumbers, OutOfRangeNumbersAreContentErrorsWithFilePointerAndRange) {
    enginetest::registerTestTypes();
    engine::Harness h;
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each number would become a plausible wrong value if simply cast: 5000000000 wrapped to 32
    // bits is 705032704, and 18446744073709551615, the largest unsigned 64-bit value, is -1.
    // -2147483649 is one below the lowest int. 1e39 and 1e300 fit a double but not a float, whose
    // largest value is about 3.4e38, so they parse well and must be caught when the field is read.
    const Case cases[] = {
        {R"([{"name": "A", "components": [{"type": "Linker", "value": 5000000000}]}])",
         "bad.json: /0/components/0/value: bad value for Linker.value: 5000000000 is outside "
         "the field's range -2147483648..2147483647"},
        {R"([{"name": "A", "components": [{"type": "Linker", "value": -2147483649}]}])",
         "/0/components/0/value: bad value for Linker.value: -2147483649 is outside"},
        {R"([{"name": "A", "components": [{"type": "Linker", "value": 18446744073709551615}]}])",
         "/0/components/0/value: bad value for Linker.value: 18446744073709551615 is outside"},
        {R"([{"name": "A", "components": [{"type": "Linker", "value": 1e10}]}])",
         "/0/components/0/value: bad value for Linker.value: 10000000000.0 is outside"},
        {R"([{"name": "A", "components": [{"type": "Linker", "value": 2.5}]}])",
         "/0/components/0/value: bad value for Linker.value: 2.5 is not a whole number"},
        {R"([{"name": "A", "components": [{"type": "Linker", "weights": [1, 1e39]}]}])",
         "bad.json: /0/components/0/weights/1: "},
        {R"([{"name": "A", "position": [0, 1e300, 0]}])",
         "bad.json: /0/position/1: 1e+300 is outside the range of a float"},
        {R"([{"name": "A", "rotation": -1e39}])", "bad.json: /0/rotation: "},
    };
    // The JSON itself is valid in every case, so the error has to come from build(). Only
    // ContentError is caught; another exception type would leave the loop and fail the test.
    for (const auto& c : cases) {
        try {
            h.engine().templates().build(nlohmann::json::parse(c.json), "bad.json", "");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const engine::ContentError& e) {
            // A substring search lets a case give just the part of the message it cares about,
            // such as the pointer without the range.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << e.what() << "\n  expected: " << c.expected;
        }
    }
    // Values at the very ends of the range are still read as they are.
    auto roots = h.engine().templates().build(
        nlohmann::json::parse(
            R"([{"name": "A", "components": [{"type": "Linker", "value": -2147483648}]},
                {"name": "B", "components": [{"type": "Linker", "value": 2147483647.0}]}])"),
        "good.json", "");
    // at() throws if fewer roots came back. The upper end was written as 2147483647.0, showing
    // that a floating-point literal is accepted for an int field when its value is whole, unlike
    // 2.5 above.
    EXPECT_EQ(roots.at(0)->get<enginetest::Linker>()->value, INT32_MIN);
    EXPECT_EQ(roots.at(1)->get<enginetest::Linker>()->value, INT32_MAX);
}

TEST(ContentNumbers, ASceneOrTemplateFileWithANumberBeyondADoubleNamesTheFileAndPointer) {
    enginetest::registerTestTypes();
    // Declared before the harness so that it is destroyed after it: the folder stays on disk for
    // as long as the engine exists.
    ContentFolder content;
    content.write("scenes/huge.json", R"({"objects": [{"name": "A", "position": [1e400, 0]}]})");
    // The brackets are balanced, so depth is the one thing wrong with this text.
    content.write("scenes/deep.json",
                  "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    content.write("templates/huge.json",
                  R"({"name": "T", "components": [{"type": "Linker", "value": 1e400}]})");
    engine::EngineOptions options;
    options.contentRoot = content.root();
    engine::Harness h({}, options);
    // Each load is wrapped in a function so that it runs inside the try block of the loop below
    // and not while the table is being built.
    struct Case {
        std::function<void()> load;
        const char* expected;
    };
    // 1e400 is beyond the largest double, about 1.8e308, so parsing fails before any field type is
    // involved, and the pointer has to come from the parser's position in the text.
    const Case cases[] = {
        {[&] { h.engine().loadScene("huge"); },
         "scenes/huge.json: not valid JSON: [json.exception.out_of_range.406] number overflow "
         "parsing '1e400' (at /objects/0/position/0)"},
        {[&] { h.engine().loadScene("deep"); }, "scenes/deep.json: nested deeper than 64"},
        {[&] { h.engine().templates().get("templates/huge"); },
         "templates/huge.json: not valid JSON: "},
    };
    for (const auto& c : cases) {
        try {
            c.load();
            ADD_FAILURE() << "no error for " << c.expected;
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << e.what() << "\n  expected: " << c.expected;
        }
    }
}
