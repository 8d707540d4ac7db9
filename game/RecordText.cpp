/*
 * Prints a PlayerData into one string and parses such a string back, with a write function and a
 * read function for each nested record type. The write functions call down from writePlayerData()
 * and append to the same string; the read functions call down from readPlayerData(), share one
 * cursor and report failure as false. Key names are spelled out in both halves, and a key's
 * position in its array selects the case that reads it. A field that is added, renamed or moved
 * therefore has to change in both halves, and in the type's to_json() and from_json() too.
 */
#include "game/RecordText.h"

#include "engine/core/JsonCursor.h"
#include "engine/core/JsonText.h"

namespace {

using engine::JsonText;

/// Text of the record as the game writes it; a little more than the generated record's.
constexpr std::size_t kReserveBytes = 256 * 1024;

// ---- Writing -----------------------------------------------------------------------------

/// Appends one JSON object field by field: `"key":value` with commas between.
class ObjectWriter {
public:
    // The braces follow the writer's lifetime: the opening one is added here and the closing one
    // by the destructor. Nothing that belongs after the object may be appended while its writer is
    // still alive.
    explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
    ~ObjectWriter() { out_ += '}'; }
    // A copy would add a second closing brace to the same string when it is destroyed.
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;

    // Returns the output string so that the caller can append the value right behind the colon.
    // Each call must be followed by exactly one value, since the comma is added only by the next
    // call: key("Id"), the number 3 and key("Name") give {"Id":3,"Name": so far.
    std::string& key(std::string_view name) {
        if (!first_)
            out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += name; // the record's own key names: plain ASCII, nothing to escape
        out_ += "\":";
        return out_;
    }

private:
    // Shared with the writers of outer and inner objects, not owned; the string has to outlive
    // them all.
    std::string& out_;
    bool first_ = true;
};

// The comma goes before every entry but the first, so {4, 7} prints as [4,7] and an empty list as
// [].
void writeInts(std::string& out, const std::vector<int>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i)
            out += ',';
        JsonText::appendInt(out, list[i]);
    }
    out += ']';
}

void writeTexts(std::string& out, const std::vector<std::string>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i)
            out += ',';
        JsonText::appendString(out, list[i]);
    }
    out += ']';
}

// Same comma rule as writeInts(), for entries of any type. `each` gets the shared string and must
// append exactly one complete value; the record writers below fit because their ObjectWriter
// closes the object before they return.
template <class T, class F> void writeList(std::string& out, const std::vector<T>& list, F each) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i)
            out += ',';
        each(out, list[i]);
    }
    out += ']';
}

// OnBeforeSerialize() has to run before either list is printed, because keys() and values() hand
// out the stored lists and not the map itself.
void writeDictionary(std::string& out, const SerializeDictionary& d) {
    d.OnBeforeSerialize(); // the stored lists follow the map, as a tree write does
    ObjectWriter o(out);
    writeInts(o.key("_keys"), d.keys());
    writeInts(o.key("_values"), d.values());
}

void writeSpawn(std::string& out, const SpawnEnemy& s) {
    ObjectWriter o(out);
    JsonText::appendInt(o.key("Id"), s.Id);
    JsonText::appendString(o.key("Name"), s.Name);
    JsonText::appendNumber(o.key("TimeSpawn"), s.TimeSpawn);
    JsonText::appendInt(o.key("IdEnemy"), s.IdEnemy);
    JsonText::appendString(o.key("Enemy"), s.Enemy);
}

void writeWave(std::string& out, const Wave& w) {
    ObjectWriter o(out);
    JsonText::appendInt(o.key("Id"), w.Id);
    JsonText::appendString(o.key("Name"), w.Name);
    JsonText::appendInt(o.key("IdRoad"), w.IdRoad);
    writeList(o.key("ListSpawnEnemy"), w.ListSpawnEnemy, writeSpawn);
    JsonText::appendNumber(o.key("TimeStart"), w.TimeStart);
    JsonText::appendInt(o.key("TotalEnemies"), w.TotalEnemies);
    JsonText::appendInt(o.key("currentSpawnEnemy"), w.currentSpawnEnemy);
}

// The keys come in the order in which Road's to_json() sets them. An ordered_json keeps insertion
// order, so swapping two lines here would still give a readable record but no longer the same
// bytes as dump().
void writeRoad(std::string& out, const Road& r) {
    ObjectWriter o(out);
    JsonText::appendInt(o.key("Id"), r.Id);
    JsonText::appendString(o.key("Name"), r.Name);
    JsonText::appendInt(o.key("IdLevel"), r.IdLevel);
    writeList(o.key("ListWaves"), r.ListWaves, writeWave);
    JsonText::appendInt(o.key("TotalWaves"), r.TotalWaves);
    JsonText::appendInt(o.key("currentWave"), r.currentWave);
}

// Rewards and health are each printed twice, as a dictionary under the key ending in New and as a
// plain list under the key without it. They are separate fields, and readLevel() has a case for
// each of the four, so neither form can stand in for the other.
void writeLevel(std::string& out, const Level& l) {
    ObjectWriter o(out);
    JsonText::appendInt(o.key("Id"), l.Id);
    JsonText::appendString(o.key("Name"), l.Name);
    JsonText::appendInt(o.key("IdWorld"), l.IdWorld);
    writeList(o.key("ListRoads"), l.ListRoads, writeRoad);
    JsonText::appendInt(o.key("MaxEnemyPass"), l.MaxEnemyPass);
    JsonText::appendBool(o.key("Locked"), l.Locked);
    JsonText::appendInt(o.key("TotalEscaped"), l.TotalEscaped);
    JsonText::appendInt(o.key("TotalMoneyWin"), l.TotalMoneyWin);
    JsonText::appendInt(o.key("TotalCurrentGold"), l.TotalCurrentGold);
    JsonText::appendInt(o.key("TotalKilled"), l.TotalKilled);
    JsonText::appendInt(o.key("maxStars"), l.maxStars);
    JsonText::appendInt(o.key("TotalScoreLevel"), l.TotalScoreLevel);
    writeInts(o.key("ListIdTowers"), l.ListIdTowers);
    writeDictionary(o.key("ListEnemyRewardAmtNew"), l.ListEnemyRewardAmtNew);
    writeDictionary(o.key("ListEnemyHealthNew"), l.ListEnemyHealthNew);
    writeInts(o.key("ListEnemyRewardAmt"), l.ListEnemyRewardAmt);
    writeInts(o.key("ListEnemyHealth"), l.ListEnemyHealth);
    writeTexts(o.key("ListTowers"), l.ListTowers);
}

void writeWorld(std::string& out, const World& w) {
    ObjectWriter o(out);
    JsonText::appendInt(o.key("IdWorld"), w.IdWorld);
    JsonText::appendString(o.key("NameWorld"), w.NameWorld);
    writeList(o.key("ListLevels"), w.ListLevels, writeLevel);
    JsonText::appendBool(o.key("Locked"), w.Locked);
}

void writeUpgrade(std::string& out, const UpgradePlayerData& u) {
    ObjectWriter o(out);
    JsonText::appendInt(o.key("Id"), u.Id);
    JsonText::appendInt(o.key("NumUpgrade"), u.NumUpgrade);
}

void writePlayerData(std::string& out, const PlayerData& p) {
    ObjectWriter o(out);
    {
        // The inner block ends this writer before TotalMoney is printed. Without it the closing
        // brace of GameWorlds would come only at the end of the function, and the remaining fields
        // would land inside GameWorlds.
        ObjectWriter g(o.key("GameWorlds"));
        writeList(g.key("ListWorlds"), p.GameWorlds.ListWorlds, writeWorld);
    }
    JsonText::appendInt(o.key("TotalMoney"), p.TotalMoney);
    JsonText::appendInt(o.key("TotalScore"), p.TotalScore);
    JsonText::appendInt(o.key("IdWorldOpened"), p.IdWorldOpened);
    JsonText::appendInt(o.key("IdLevelOpened"), p.IdLevelOpened);
    JsonText::appendNumber(o.key("GameVersion"), p.GameVersion);
    writeList(o.key("ListUpgradePlayerData"), p.ListUpgradePlayerData, writeUpgrade);
}

// ---- Reading -----------------------------------------------------------------------------

using Reader = engine::JsonCursor;

// Both lists are collected in local vectors and handed over together once the whole object has
// been read, so a failure leaves `d` as it was.
bool readDictionary(Reader& in, SerializeDictionary& d) {
    static constexpr std::string_view keys[] = {"_keys", "_values"};
    std::vector<int> k;
    std::vector<int> v;
    if (!in.object(keys, [&](std::size_t i) { return in.integers(i == 0 ? k : v); }))
        return false;
    // The lists must be in place before OnAfterDeserialize() runs, as that call brings the map
    // into line with them.
    d.setLists(std::move(k), std::move(v));
    d.OnAfterDeserialize();
    return true;
}

bool readSpawn(Reader& in, SpawnEnemy& s) {
    // The position in this array is the number the lambda receives: "TimeSpawn" is 2 and so
    // reaches case 2. The last key is handled by default, so a sixth key without a case of its own
    // would be read into s.Enemy.
    static constexpr std::string_view keys[] = {"Id", "Name", "TimeSpawn", "IdEnemy", "Enemy"};
    return in.object(keys, [&](std::size_t i) {
        switch (i) {
        case 0:
            return in.integer(s.Id);
        case 1:
            return in.text(s.Name);
        case 2:
            return in.number(s.TimeSpawn);
        case 3:
            return in.integer(s.IdEnemy);
        default:
            return in.text(s.Enemy);
        }
    });
}

bool readWave(Reader& in, Wave& w) {
    static constexpr std::string_view keys[] = {
        "Id", "Name", "IdRoad", "ListSpawnEnemy", "TimeStart", "TotalEnemies", "currentSpawnEnemy"};
    return in.object(keys, [&](std::size_t i) {
        switch (i) {
        case 0:
            return in.integer(w.Id);
        case 1:
            return in.text(w.Name);
        case 2:
            return in.integer(w.IdRoad);
        case 3:
            // The nested reader works on the same cursor, so it takes up the text where the list
            // stands and leaves it behind the spawn it has read. Waves, roads, levels and worlds
            // nest in the same way.
            return in.list(w.ListSpawnEnemy, [&](SpawnEnemy& s) { return readSpawn(in, s); });
        case 4:
            return in.number(w.TimeStart);
        case 5:
            return in.integer(w.TotalEnemies);
        default:
            return in.integer(w.currentSpawnEnemy);
        }
    });
}

bool readRoad(Reader& in, Road& r) {
    static constexpr std::string_view keys[] = {"Id",        "Name",       "IdLevel",
                                                "ListWaves", "TotalWaves", "currentWave"};
    return in.object(keys, [&](std::size_t i) {
        switch (i) {
        case 0:
            return in.integer(r.Id);
        case 1:
            return in.text(r.Name);
        case 2:
            return in.integer(r.IdLevel);
        case 3:
            return in.list(r.ListWaves, [&](Wave& w) { return readWave(in, w); });
        case 4:
            return in.integer(r.TotalWaves);
        default:
            return in.integer(r.currentWave);
        }
    });
}

bool readLevel(Reader& in, Level& l) {
    // Eighteen keys, numbered 0 to 17, with the last one left to default. Inserting a key in the
    // middle shifts the number of every later one, and the compiler will not notice: if "maxStars"
    // moved from 10 to 11, its value would go to TotalScoreLevel, which is an integer as well.
    static constexpr std::string_view keys[] = {"Id",
                                                "Name",
                                                "IdWorld",
                                                "ListRoads",
                                                "MaxEnemyPass",
                                                "Locked",
                                                "TotalEscaped",
                                                "TotalMoneyWin",
                                                "TotalCurrentGold",
                                                "TotalKilled",
                                                "maxStars",
                                                "TotalScoreLevel",
                                                "ListIdTowers",
                                                "ListEnemyRewardAmtNew",
                                                "ListEnemyHealthNew",
                                                "ListEnemyRewardAmt",
                                                "ListEnemyHealth",
                                                "ListTowers"};
    return in.object(keys, [&](std::size_t i) {
        switch (i) {
        case 0:
            return in.integer(l.Id);
        case 1:
            return in.text(l.Name);
        case 2:
            return in.integer(l.IdWorld);
        case 3:
            return in.list(l.ListRoads, [&](Road& r) { return readRoad(in, r); });
        case 4:
            return in.integer(l.MaxEnemyPass);
        case 5:
            return in.boolean(l.Locked);
        case 6:
            return in.integer(l.TotalEscaped);
        case 7:
            return in.integer(l.TotalMoneyWin);
        case 8:
            return in.integer(l.TotalCurrentGold);
        case 9:
            return in.integer(l.TotalKilled);
        case 10:
            return in.integer(l.maxStars);
        case 11:
            return in.integer(l.TotalScoreLevel);
        case 12:
            return in.integers(l.ListIdTowers);
        case 13:
            // Cases 13 and 14 expect an object with two lists, cases 15 and 16 a bare list; the
            // similar key names make them easy to mix up.
            return readDictionary(in, l.ListEnemyRewardAmtNew);
        case 14:
            return readDictionary(in, l.ListEnemyHealthNew);
        case 15:
            return in.integers(l.ListEnemyRewardAmt);
        case 16:
            return in.integers(l.ListEnemyHealth);
        default:
            return in.texts(l.ListTowers);
        }
    });
}

bool readWorld(Reader& in, World& w) {
    static constexpr std::string_view keys[] = {"IdWorld", "NameWorld", "ListLevels", "Locked"};
    return in.object(keys, [&](std::size_t i) {
        switch (i) {
        case 0:
            return in.integer(w.IdWorld);
        case 1:
            return in.text(w.NameWorld);
        case 2:
            return in.list(w.ListLevels, [&](Level& l) { return readLevel(in, l); });
        default:
            return in.boolean(w.Locked);
        }
    });
}

bool readUpgrade(Reader& in, UpgradePlayerData& u) {
    static constexpr std::string_view keys[] = {"Id", "NumUpgrade"};
    // Both fields are integers, so choosing the destination by position replaces the switch.
    return in.object(keys, [&](std::size_t i) { return in.integer(i == 0 ? u.Id : u.NumUpgrade); });
}

bool readPlayerData(Reader& in, PlayerData& p) {
    static constexpr std::string_view keys[] = {
        "GameWorlds",    "TotalMoney",  "TotalScore",           "IdWorldOpened",
        "IdLevelOpened", "GameVersion", "ListUpgradePlayerData"};
    static constexpr std::string_view worldsKeys[] = {"ListWorlds"};
    return in.object(keys, [&](std::size_t i) {
        switch (i) {
        case 0:
            // GameWorlds holds a single key, so the inner position can only be 0 and is ignored.
            return in.object(worldsKeys, [&](std::size_t) {
                return in.list(p.GameWorlds.ListWorlds, [&](World& w) { return readWorld(in, w); });
            });
        case 1:
            return in.integer(p.TotalMoney);
        case 2:
            return in.integer(p.TotalScore);
        case 3:
            return in.integer(p.IdWorldOpened);
        case 4:
            return in.integer(p.IdLevelOpened);
        case 5:
            return in.number(p.GameVersion);
        default:
            return in.list(p.ListUpgradePlayerData,
                           [&](UpgradePlayerData& u) { return readUpgrade(in, u); });
        }
    });
}

} // namespace

std::string RecordText::write(const PlayerData& record) {
    std::string out;
    // Reserving up front avoids repeated growing and copying while the text is built. It is no
    // limit: a longer record makes the string grow as usual.
    out.reserve(kReserveBytes);
    writePlayerData(out, record);
    return out;
}

bool RecordText::read(std::string_view text, PlayerData& out) {
    Reader in(text);
    // Parsing fills a local record, so a failure halfway, say in the third world, spoils only `p`.
    // It also means that nothing `out` held before can mix with what is read.
    PlayerData p;
    // A complete record followed by more text is refused as well; atEnd() is asked only after the
    // record itself has been read.
    if (!readPlayerData(in, p) || !in.atEnd())
        return false;
    out = std::move(p);
    return true;
}
