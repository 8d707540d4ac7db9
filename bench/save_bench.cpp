// Save and load of the full save record (15 levels, 1 599 spawns). Both run on the main
// thread between frames, so they should stay well under one frame (16 ms).

#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "game/EnemyCatalogue.h"
#include "game/PlayerDataStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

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

/// The record's text as the tree printer wrote it before (for comparison).
void BM_RecordToJsonTextThroughTree(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json(f.store->playerData()).dump());
}
BENCHMARK(BM_RecordToJsonTextThroughTree)->Unit(benchmark::kMillisecond);

/// The settings file alone: the record already stored, flush() writes the file (temporary
/// file, fsync, backup copy, fsync, renames, folder sync).
void BM_SettingsFlush(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.settings->flush());
}
BENCHMARK(BM_SettingsFlush)->Unit(benchmark::kMillisecond);

/// Opening the store: reading and checking the settings file that carries the record.
void BM_SettingsOpen(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        engine::Settings reopened(f.folder);
        benchmark::DoNotOptimize(reopened.has(PlayerDataStore::kPlayerDataKey));
    }
}
BENCHMARK(BM_SettingsOpen)->Unit(benchmark::kMillisecond);

/// Where the flush's time goes: one file of the settings file's size written, with
/// (argument 1) and without (0) the fsync that makes it durable; the flush does two such
/// writes (the new file and the backup copy) and one folder sync.
void BM_WriteSettingsSizedFile(benchmark::State& state) {
    Fixture f;
    f.settings->flush();
    std::string text(std::filesystem::file_size(f.settings->file()), 'x');
    const std::string path = (f.folder / "probe.tmp").string();
    const bool sync = state.range(0) != 0;
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size()))
            std::abort();
        if (sync)
            ::fsync(fd);
        ::close(fd);
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_WriteSettingsSizedFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The migration of a full record (runs once, at the first start of a new build).
void BM_Migration(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        f.store->executeUpgardeVersion194();
}
BENCHMARK(BM_Migration)->Unit(benchmark::kMillisecond);

} // namespace
