/*
 * Feeds texts to JsonLimits::parse and checks that unacceptable ones come back as false with a
 * reason, not as an exception or a stack overflow. Two helpers build arrays and objects of a
 * chosen depth for a table that one loop runs through. A separate test shows that key order
 * survives when the caller passes an ordered tree.
 */
#include "engine/core/JsonLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string nested(std::size_t depth, char open, char close, const std::string& inner = "1") {
    return std::string(depth, open) + inner + std::string(depth, close);
}

std::string nestedObjects(std::size_t depth) {
    std::string s;
    for (std::size_t i = 0; i < depth; ++i)
        s += "{\"a\":";
    s += "1";
    s += std::string(depth, '}');
    return s;
}

} // namespace

TEST(JsonLimits, DeepNestingNumberOverflowAndBadSyntaxAreReasonsNotCrashes) {
    struct Case {
        std::string text;
        bool accepted;
        const char* mention; ///< part of the reason (rejected) or ""
    };
    // The depth limit is inclusive: 64 levels pass and 65 fail. The 200000 unclosed brackets are
    // reported as too deep, not as bad syntax, so the depth check must act before the end of the
    // text is reached. In a JSON pointer "~" is written ~0 and "/" is written ~1, which turns the
    // key a/b~ into a~1b~0.
    const Case cases[] = {
        {R"({"a": [1, 2, {"b": null}]})", true, ""},
        {nested(engine::JsonLimits::kMaxDepth, '[', ']'), true, ""},
        {nested(engine::JsonLimits::kMaxDepth + 1, '[', ']'), false, "nested deeper than 64"},
        {nestedObjects(engine::JsonLimits::kMaxDepth + 1), false, "nested deeper than 64"},
        // Deep enough to overflow the stack of any recursive walk of a tree.
        {nested(200000, '[', ']'), false, "nested deeper than 64"},
        {std::string(200000, '['), false, "nested deeper than 64"},
        {R"({"values": {"volume": {"float": 1e400}}})", false,
         "number overflow parsing '1e400' (at /values/volume/float)"},
        {R"([0, 1, -1e400])", false, "(at /2)"},
        {R"({"a/b~": [1e999]})", false, "(at /a~1b~0/0)"},
        {R"({"a": tru})", false, "not valid JSON"},
        {"", false, "not valid JSON"},
        {"{} {}", false, "not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string reason;
        nlohmann::json doc = "untouched";
        const bool ok = engine::JsonLimits::parse(c.text, doc, reason);
        EXPECT_EQ(ok, c.accepted) << c.text.substr(0, 80) << " -> " << reason;
        if (!c.accepted) {
            EXPECT_NE(reason.find(c.mention), std::string::npos)
                << c.text.substr(0, 80) << " -> " << reason;
            // A rejected text must leave the caller's document as it was, with no half-built tree
            // in it.
            EXPECT_EQ(doc, "untouched");
        }
    }
}

TEST(JsonLimits, OrderedTreesAreParsedToo) {
    nlohmann::ordered_json doc;
    std::string reason;
    ASSERT_TRUE(engine::JsonLimits::parse(R"({"z": 1, "a": 2})", doc, reason)) << reason;
    // A plain nlohmann::json sorts its keys and would print "a" first.
    EXPECT_EQ(doc.dump(), R"({"z":1,"a":2})");
}
