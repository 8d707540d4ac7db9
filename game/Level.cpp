/*
 * Writes a level to JSON and reads it back, content and progress together in one flat object. The
 * two functions mirror each other key by key, so a new field of Level has to be added to both, or
 * a saved and reloaded level no longer compares equal.
 */
#include "game/Level.h"

#include "game/RecordJson.h"

void to_json(nlohmann::ordered_json& j, const Level& l) {
    // Starting from an empty object drops whatever j held; the ordered JSON type then keeps the
    // keys in the order assigned below.
    j = nlohmann::ordered_json::object();
    j["Id"] = l.Id;
    j["Name"] = l.Name;
    j["IdWorld"] = l.IdWorld;
    j["ListRoads"] = l.ListRoads;
    j["MaxEnemyPass"] = l.MaxEnemyPass;
    j["Locked"] = l.Locked;
    j["TotalEscaped"] = l.TotalEscaped;
    j["TotalMoneyWin"] = l.TotalMoneyWin;
    j["TotalCurrentGold"] = l.TotalCurrentGold;
    j["TotalKilled"] = l.TotalKilled;
    j["maxStars"] = l.maxStars;
    j["TotalScoreLevel"] = l.TotalScoreLevel;
    j["ListIdTowers"] = l.ListIdTowers;
    j["ListEnemyRewardAmtNew"] = l.ListEnemyRewardAmtNew;
    j["ListEnemyHealthNew"] = l.ListEnemyHealthNew;
    j["ListEnemyRewardAmt"] = l.ListEnemyRewardAmt;
    j["ListEnemyHealth"] = l.ListEnemyHealth;
    j["ListTowers"] = l.ListTowers;
}

void from_json(const nlohmann::ordered_json& j, Level& l) {
    using namespace record_json;
    requireObject(j, "a Level");
    readField(j, "Id", l.Id);
    readField(j, "Name", l.Name);
    readField(j, "IdWorld", l.IdWorld);
    readRecordList(j, "ListRoads", l.ListRoads);
    readField(j, "MaxEnemyPass", l.MaxEnemyPass);
    readField(j, "Locked", l.Locked);
    readField(j, "TotalEscaped", l.TotalEscaped);
    readField(j, "TotalMoneyWin", l.TotalMoneyWin);
    readField(j, "TotalCurrentGold", l.TotalCurrentGold);
    readField(j, "TotalKilled", l.TotalKilled);
    readField(j, "maxStars", l.maxStars);
    readField(j, "TotalScoreLevel", l.TotalScoreLevel);
    readField(j, "ListIdTowers", l.ListIdTowers);
    // The two "New" tables are SerializeDictionary records and go through readRecord, unlike the
    // plain int lists of similar name below.
    readRecord(j, "ListEnemyRewardAmtNew", l.ListEnemyRewardAmtNew);
    readRecord(j, "ListEnemyHealthNew", l.ListEnemyHealthNew);
    readField(j, "ListEnemyRewardAmt", l.ListEnemyRewardAmt);
    readField(j, "ListEnemyHealth", l.ListEnemyHealth);
    readField(j, "ListTowers", l.ListTowers);
}
