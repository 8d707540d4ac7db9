// Save and load of the full save record (15 levels, 1 599 spawns). Both run on the main
// thread between frames, so they should stay well under one frame (16 ms).

#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "game/EnemyCatalogue.h"
#include "game/PlayerDataStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

/// A settings store in a fresh temporary folder holding a full generated record.
struct Fixture {
    std::filesystem::path folder;
    engine::Resources resources{GATEHOLD_CONTENT_DIR};
    std::unique_ptr<engine::Settings> settings;
    std::unique_ptr<PlayerDataStore> store;

    Fixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gatehold-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder = pattern;
        settings = std::make_unique<engine::Settings>(folder);
        store = std::make_unique<PlayerDataStore>(*settings, resources,
                                                  EnemyCatalogue::load(resources));
        store->CreateJsonPlayerData();
    }
    ~Fixture() {
        store.reset();
        settings.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

/// SavePlayerData: serialise, store under "playerData", flush the settings file to disk.
void BM_SavePlayerData(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->SavePlayerData());
}
BENCHMARK(BM_SavePlayerData)->Unit(benchmark::kMillisecond);

/// LoadPLayerData from the stored text of a current record (no migration).
void BM_LoadPlayerData(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.store->LoadPLayerData();
        benchmark::DoNotOptimize(f.store->playerData().TotalMoney);
    }
}
BENCHMARK(BM_LoadPlayerData)->Unit(benchmark::kMillisecond);

/// The record's JSON text alone, without the settings file.
void BM_RecordToJsonText(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->playerData().toJsonText());
}
BENCHMARK(BM_RecordToJsonText)->Unit(benchmark::kMillisecond);

void BM_RecordFromJsonText(benchmark::State& state) {
    Fixture f;
    const std::string text = f.store->playerData().toJsonText();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerData::fromJsonText(text));
}
BENCHMARK(BM_RecordFromJsonText)->Unit(benchmark::kMillisecond);

/// The migration of a full record (runs once, at the first start of a new build).
void BM_Migration(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        f.store->executeUpgardeVersion194();
}
BENCHMARK(BM_Migration)->Unit(benchmark::kMillisecond);

} // namespace
