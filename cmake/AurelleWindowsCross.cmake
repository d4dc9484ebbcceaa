# What the MinGW cross build needs besides the toolchain file: the static image libraries,
# GoogleTest compiled for the target (Debian ships its source in /usr/src/googletest), and
# no benchmarks (Google Benchmark has no MinGW build here, and timing under Wine says nothing).

if(NOT (CMAKE_CROSSCOMPILING AND WIN32))
    return()
endif()

include(AurelleWindowsImageLibraries)

# JUCE 7.0.5 has no DirectWrite path for MinGW (it switches it off with a warning): text is
# drawn and measured through GDI. Saying so here keeps the build quiet about it.
add_compile_definitions(JUCE_USE_DIRECTWRITE=0)

if(AURELLE_BUILD_BENCH)
    message(STATUS "Windows cross build: benchmarks are not built")
    set(AURELLE_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
endif()

if(AURELLE_BUILD_TESTS AND NOT TARGET GTest::gtest)
    set(AURELLE_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources (Debian's googletest)")
    if(NOT EXISTS "${AURELLE_GOOGLETEST_SOURCE}/CMakeLists.txt")
        message(FATAL_ERROR "${AURELLE_GOOGLETEST_SOURCE} is missing: install googletest")
    endif()
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory("${AURELLE_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/_deps/googletest" EXCLUDE_FROM_ALL)
    if(NOT TARGET GTest::gtest)
        add_library(GTest::gtest ALIAS gtest)
    endif()
endif()

# CTest runs the cross-built test programs under Wine, in a Wine prefix of the build's own.
get_filename_component(_aurelle_wine_run "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_aurelle_wine_run};${CMAKE_BINARY_DIR}/wine")
