#pragma once
// The save record's one-line JSON text, written and read straight from and into the record
// types without a JSON tree (the record carries every level's waves and spawns, some 180 KB
// of text, and is written after every won level and purchase).
//
// write() prints exactly the bytes the types' to_json() and nlohmann's dump() print, so a
// record saved by either reads the same in both directions.
//
// read() takes the text of a sound record as the game writes it: every key of every nested
// record present once, values of their own kinds, texts without escapes or non-ASCII
// letters. It gives exactly what from_json() reads from the same text. Anything else
// (damage, an older or hand-edited layout, a text with escapes) makes it return false
// without a reason; the caller then reads the text the careful way (engine::JsonLimits,
// RecordCheck::keyProblems, from_json), which names the fault.

#include "game/PlayerData.h"

#include <string>
#include <string_view>

class RecordText {
public:
    static std::string write(const PlayerData& record);
    /// True with `out` filled when `text` is a sound record as the game writes it;
    /// false (and `out` untouched) when it must be read the careful way.
    static bool read(std::string_view text, PlayerData& out);
};
