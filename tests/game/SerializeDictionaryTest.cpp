/*
 * Checks a dictionary of int pairs that JSON holds as two parallel lists, paired by position.
 * Entries keep their insertion order through reading, adding and writing, so the tests compare
 * ordered pairs or the exact text.
 */
#include "game/SerializeDictionary.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

TEST(SerializeDictionary, ReadingKeepsOnlyThePositionsBothListsHave) {
    struct Case {
        const char* json;
        std::vector<std::pair<int, int>> entries;
    };
    // The shorter list decides: with three keys and two values the third key is dropped. The keys
    // 7, 3, 5 show that reading does not sort, and missing lists give an empty dictionary.
    const Case cases[] = {
        {R"({"_keys":[1,2,3],"_values":[10,20]})", {{1, 10}, {2, 20}}},
        {R"({"_keys":[1,2],"_values":[10,20,30]})", {{1, 10}, {2, 20}}},
        {R"({"_keys":[],"_values":[10]})", {}},
        {R"({"_keys":[7,3,5],"_values":[1,2,3]})", {{7, 1}, {3, 2}, {5, 3}}},
        {R"({})", {}},
    };
    for (const Case& c : cases) {
        SerializeDictionary d = Json::parse(c.json).get<SerializeDictionary>();
        const std::vector<std::pair<int, int>> entries(d.begin(), d.end());
        EXPECT_EQ(entries, c.entries) << c.json;
    }
}

TEST(SerializeDictionary, WritingListsTheEntriesInInsertionOrder) {
    SerializeDictionary d;
    d.Add(9, 90);
    d.Add(1, 10);
    d.Add(5, 50);
    EXPECT_EQ(Json(d).dump(), R"({"_keys":[9,1,5],"_values":[90,10,50]})");
}

TEST(SerializeDictionary, WritingRefreshesListsLeftOverFromAnEarlierRead) {
    SerializeDictionary d =
        Json::parse(R"({"_keys":[1,2,3],"_values":[10,20]})").get<SerializeDictionary>();
    d.Add(4, 40);
    // Key 3 had no value when read, so it must not reappear here; the lists come from the entries
    // 1, 2 and 4.
    EXPECT_EQ(Json(d).dump(), R"({"_keys":[1,2,4],"_values":[10,20,40]})");
}

TEST(SerializeDictionary, AddingAKnownKeyReplacesItsValueInPlace) {
    SerializeDictionary d{{1, 10}, {2, 20}};
    d.Add(1, 11);
    EXPECT_EQ(d, (SerializeDictionary{{1, 11}, {2, 20}}));
    EXPECT_EQ(d.at(1), 11);
    EXPECT_THROW(d.at(3), std::out_of_range);
    // at() throws for an unknown key, while get() returns the fallback it is given.
    EXPECT_EQ(d.get(3, -1), -1);
}

TEST(SerializeDictionary, ReadingAWrongShapeFailsNamingTheField) {
    // The library's own conversion to int would accept 1.5 and true, so these need an explicit
    // refusal; 9999999999 does not fit an int.
    for (const char* bad :
         {R"([1,2])", R"({"_keys":"1","_values":[1]})", R"({"_keys":[1.5],"_values":[1]})",
          R"({"_keys":[1],"_values":[true]})", R"({"_keys":[1],"_values":[9999999999]})"}) {
        SerializeDictionary d;
        EXPECT_THROW(from_json(Json::parse(bad), d), std::invalid_argument) << bad;
    }
}
