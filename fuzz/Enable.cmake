# Builds the fuzz targets without a GATEHOLD_FUZZ option in the top-level CMakeLists.txt:
# tools/fuzz passes this file as CMAKE_PROJECT_Gatehold_INCLUDE, so it runs right after
# project(Gatehold); it sets the coverage and sanitizer flags for every library and adds
# this folder's targets once the top-level file has defined the libraries (a deferred call
# may not add a subdirectory, so the folder's CMakeLists.txt is included as a script).
# (clang 14 cannot emit the function-type check in coroutines with coverage counters.)
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)
# (The deferred call reads its variables when it runs, so the folder is kept in one now.)
set(GATEHOLD_FUZZ_LISTS ${CMAKE_CURRENT_LIST_DIR}/CMakeLists.txt)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${GATEHOLD_FUZZ_LISTS})
