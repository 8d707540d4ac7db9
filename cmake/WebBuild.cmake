# The browser build's libraries and settings, included by the top-level CMakeLists.txt when
# configured with emscripten (tools/build-web does that). GATEHOLD_WEB_PREFIX is the folder
# where tools/build-web installed SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, Box2D and FreeType,
# and links to Debian's header-only libraries.
set(GATEHOLD_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/prefix" CACHE PATH
    "Where tools/build-web installed the browser build's libraries")
if(NOT EXISTS "${GATEHOLD_WEB_PREFIX}/gatehold-libs.stamp")
    message(FATAL_ERROR "No browser libraries in ${GATEHOLD_WEB_PREFIX} "
        "(gatehold-libs.stamp missing): build them with tools/build-web, or point "
        "GATEHOLD_WEB_PREFIX at the folder they were installed into")
endif()
list(APPEND CMAKE_PREFIX_PATH "${GATEHOLD_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${GATEHOLD_WEB_PREFIX}")

find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(box2d REQUIRED)

# Static SDL builds export NAME::NAME-static only; the game links NAME::NAME.
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
    if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
        add_library(${lib}::${lib} INTERFACE IMPORTED)
        set_target_properties(${lib}::${lib} PROPERTIES
            INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
    endif()
endforeach()

# Header-only libraries from Debian's headers (linked into the prefix by tools/build-web).
set(web_headers "${GATEHOLD_WEB_PREFIX}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")
add_library(spdlog::spdlog INTERFACE IMPORTED)
set_target_properties(spdlog::spdlog PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_headers}"
    INTERFACE_COMPILE_DEFINITIONS "SPDLOG_HEADER_ONLY;FMT_HEADER_ONLY")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")
set(TWEENY_INCLUDE_DIR "${web_headers}/tweeny")

# Release builds at -O2: smaller than -O3 and as fast for this game.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-O2" CACHE STRING "" FORCE)

# Content comes from the preloaded package, mounted at /content.
set(GATEHOLD_CONTENT_DIR "/content")
set(GATEHOLD_WEB_CONTENT "${CMAKE_SOURCE_DIR}/content")

# C++ exceptions caught natively by WebAssembly (a damaged save is set aside and the game
# goes on); the C++ library's coroutines under their standard names (app/web/include).
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/app/web/include")
