# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix thread model, which
# gives std::thread and std::mutex; the win32 model lacks them in GCC 12).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5
#
# JUCE_DIR must be given: with the find-root mode below find_package() only looks inside
# the MinGW sysroot, and Debian's JUCE config (with its host-side juceaide) lives on the host.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(AURELLE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${AURELLE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${AURELLE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${AURELLE_MINGW_TRIPLE}-windres)
set(CMAKE_AR           ${AURELLE_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB       ${AURELLE_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${AURELLE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A DAW user's machine has no MinGW runtime DLLs: link the C and C++ runtimes (and
# winpthreads) into every binary, so the module imports only Windows system DLLs.
set(AURELLE_MINGW_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT    "${AURELLE_MINGW_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${AURELLE_MINGW_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${AURELLE_MINGW_STATIC_RUNTIME}")

# Release modules ship stripped; symbols of a MinGW build are of no use to a Windows debugger.
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_MODULE_LINKER_FLAGS_RELEASE_INIT "-s")
