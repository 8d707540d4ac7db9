# Settings that make a build from scratch faster (CI turns them on; a developer's rebuild
# after one edit is faster without them). Included by the top-level CMakeLists.txt.
#
#   GATEHOLD_UNITY  compiles each library and executable in units of GATEHOLD_UNITY_BATCH
#                   sources, so the heavy headers are read once per unit, not once per file
#   GATEHOLD_PCH    precompiles the heavy library headers (JSON, logging, SDL, GoogleTest)
#                   once per target

option(GATEHOLD_UNITY "Compile the sources in units of GATEHOLD_UNITY_BATCH files (faster from scratch)" OFF)
set(GATEHOLD_UNITY_BATCH 16 CACHE STRING "Sources per unit when GATEHOLD_UNITY is on")
option(GATEHOLD_PCH "Precompile the heavy library headers once per target" OFF)

if(GATEHOLD_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${GATEHOLD_UNITY_BATCH})
endif()

# Sources compiled on their own in a unity build: their file-local names (anonymous
# namespaces, statics, macros) clash with another file of the same target. Paths from the
# project root.
set(GATEHOLD_UNITY_ALONE
    actors/WalkWaypointState.cpp
    engine/render/GraphicsDriver.cpp
    engine/settings/Settings.cpp
    game/WavePreview.cpp
    screens/LevelScript.cpp
    services/social/GameServicesClient.cpp
    services/social/LeaderboardScreen.cpp
    services/social/LocalProfile.cpp
    services/social/ShareSheet.cpp
    stage/BossShootState.cpp
    stage/MeleeReach.cpp
    stage/MeleeState.cpp
    stage/RunEnemy.cpp
    stage/StaticRangedState.cpp
    tests/actors/EnemyDefenseDamageTest.cpp
    tests/actors/HealthBarsOfACrowdTest.cpp
    tests/content/ContentFilesTest.cpp
    tests/content/StageScenesTest.cpp
    tests/content/StageTableTest.cpp
    tests/engine/input/TouchesTest.cpp
    tests/engine/render/ParallaxLayerTest.cpp
    tests/engine/settings/SettingsTest.cpp
    tests/engine/ui/ImageTest.cpp
    tests/game/PlayerDataStoreTest.cpp
    tests/game/RecordTextTest.cpp
    tests/game/RewardPeriodTest.cpp
    tests/game/SaveGeneratorTest.cpp
    tests/game/flow/DailyRewardTest.cpp
    tests/game/flow/DamagedRecordStartTest.cpp
    tests/screens/TutorialPagerTest.cpp
    tests/screens/levelmap/LevelMapTest.cpp
    tests/screens/scenery/LevelSceneryTest.cpp
    tests/screens/shop/ShopFeelTest.cpp
    tests/towers/ProjectileRulesTest.cpp
    tests/towers/RangeBookkeepingTest.cpp
    tests/towers/StatusMarksTest.cpp
    tests/towers/TowerCombatTest.cpp
    tests/towers/TowerMenusTest.cpp
    tests/towers/TowerPicturesTest.cpp
    tests/towers/TowerUpgradeTablesTest.cpp
    towers/AttackTowerState.cpp
    towers/PatrolTowerState.cpp
    towers/PoisonTowerAtackState.cpp
    towers/SlowTowerState.cpp
)

# Headers precompiled for every target of at least GATEHOLD_PCH_MIN_SOURCES sources (for
# fewer the header costs more than it saves); SDL and the logging headers for targets on the
# engine, the test framework for the test executables.
set(GATEHOLD_PCH_MIN_SOURCES 4)
set(GATEHOLD_PCH_COMMON <string> <vector> <map> <memory> <optional> <functional> <algorithm>
    <filesystem> <nlohmann/json.hpp>)
set(GATEHOLD_PCH_SDL <SDL.h>)
set(GATEHOLD_PCH_LOGGING <spdlog/spdlog.h>)
set(GATEHOLD_PCH_TESTS <gtest/gtest.h>)

# Every folder below `dir` that holds targets, `dir` included.
function(gatehold_folders dir out)
    set(found ${dir})
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
        gatehold_folders(${sub} below)
        list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Applies the settings above to every C++ target of the project; called once every folder
# has been added.
function(gatehold_build_speed)
    gatehold_folders(${CMAKE_SOURCE_DIR} folders)
    if(GATEHOLD_UNITY AND GATEHOLD_UNITY_ALONE)
        list(TRANSFORM GATEHOLD_UNITY_ALONE PREPEND "${CMAKE_SOURCE_DIR}/" OUTPUT_VARIABLE alone)
        set_source_files_properties(${alone} DIRECTORY ${folders}
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    if(NOT GATEHOLD_PCH)
        return()
    endif()
    foreach(folder ${folders})
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target ${targets})
            get_target_property(type ${target} TYPE)
            if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
                continue()
            endif()
            get_target_property(links ${target} LINK_LIBRARIES)
            get_target_property(sources ${target} SOURCES)
            list(FILTER sources INCLUDE REGEX "\\.cpp$")
            list(LENGTH sources count)
            if(count LESS GATEHOLD_PCH_MIN_SOURCES)
                continue()
            endif()
            set(headers ${GATEHOLD_PCH_COMMON})
            set(game_libs "engine|game|actors|towers|spells|screens|services|stage")
            if(target STREQUAL "engine" OR links MATCHES "(^|;)(${game_libs})(;|$)")
                list(APPEND headers ${GATEHOLD_PCH_SDL} ${GATEHOLD_PCH_LOGGING})
            elseif(links MATCHES "(^|;)SDL2::SDL2(;|$)")
                list(APPEND headers ${GATEHOLD_PCH_SDL})
            endif()
            if(links MATCHES "(^|;)GTest::")
                list(APPEND headers ${GATEHOLD_PCH_TESTS})
            endif()
            target_precompile_headers(${target} PRIVATE ${headers})
        endforeach()
    endforeach()
endfunction()
