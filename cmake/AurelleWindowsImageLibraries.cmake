# The image and compression libraries that Debian's JUCE expects from the system, for the
# MinGW build. Debian has zlib for MinGW (libz-mingw-w64-dev) but no libpng or libjpeg, so
# those two are built here, statically, from Debian 12's own source packages: fetched once
# by scripts/fetch-windows-sources.sh and kept, with the built libraries, in the build folder.
#
# Defines aurelle::windows_image_libraries (png, jpeg and zlib, in static link order).

if(TARGET aurelle::windows_image_libraries)
    return()
endif()

set(AURELLE_MINGW_SYSROOT "/usr/x86_64-w64-mingw32")
set(AURELLE_WINDOWS_DEPS_DIR "${CMAKE_BINARY_DIR}/_deps" CACHE PATH
    "Where the Windows build keeps the fetched sources and the libraries built from them")
set(_aurelle_src_dir    "${AURELLE_WINDOWS_DEPS_DIR}/sources")
set(_aurelle_prefix     "${AURELLE_WINDOWS_DEPS_DIR}/prefix")

# The static zlib by full path: a plain -lz would pick the DLL import library.
set(AURELLE_MINGW_ZLIB "${AURELLE_MINGW_SYSROOT}/lib/libz.a")
if(NOT EXISTS "${AURELLE_MINGW_ZLIB}")
    message(FATAL_ERROR "${AURELLE_MINGW_ZLIB} is missing: install libz-mingw-w64-dev "
                        "(scripts/install-dependencies.sh --windows)")
endif()

execute_process(
    COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../scripts/fetch-windows-sources.sh"
            "${_aurelle_src_dir}" libpng1.6 libjpeg-turbo
    RESULT_VARIABLE _aurelle_fetch_result)
if(NOT _aurelle_fetch_result EQUAL 0)
    message(FATAL_ERROR "Fetching the libpng and libjpeg-turbo sources failed (see above)")
endif()

cmake_host_system_information(RESULT _aurelle_jobs QUERY NUMBER_OF_LOGICAL_CORES)
if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    set(_aurelle_jobs "$ENV{CMAKE_BUILD_PARALLEL_LEVEL}")
endif()

# Configures, builds and installs one library into the private prefix, unless the same
# version was already installed there with the same options.
function(_aurelle_build_windows_library name)
    set(source "${_aurelle_src_dir}/${name}")
    file(READ "${_aurelle_src_dir}/${name}.version" version)
    string(STRIP "${version}" version)
    set(stamp_text "${version};${ARGN}")
    set(stamp "${_aurelle_prefix}/${name}.stamp")
    if(EXISTS "${stamp}")
        file(READ "${stamp}" previous)
        if(previous STREQUAL stamp_text)
            message(STATUS "Windows ${name} ${version}: already built")
            return()
        endif()
    endif()

    message(STATUS "Windows ${name} ${version}: building")
    set(build "${AURELLE_WINDOWS_DEPS_DIR}/build/${name}")
    file(REMOVE_RECURSE "${build}")
    file(MAKE_DIRECTORY "${build}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${source}" -B "${build}" -G "${CMAKE_GENERATOR}"
                "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_FUNCTION_LIST_DIR}/mingw-w64-x86_64.cmake"
                -DCMAKE_BUILD_TYPE=Release
                "-DCMAKE_INSTALL_PREFIX=${_aurelle_prefix}"
                ${ARGN}
        OUTPUT_FILE "${build}/configure.log" ERROR_FILE "${build}/configure.log"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Configuring ${name} for Windows failed; see ${build}/configure.log")
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" --build "${build}" --target install --parallel ${_aurelle_jobs}
        OUTPUT_FILE "${build}/build.log" ERROR_FILE "${build}/build.log"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Building ${name} for Windows failed; see ${build}/build.log")
    endif()
    file(WRITE "${stamp}" "${stamp_text}")
endfunction()

_aurelle_build_windows_library(libpng1.6
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    "-DZLIB_LIBRARY=${AURELLE_MINGW_ZLIB}"
    "-DZLIB_INCLUDE_DIR=${AURELLE_MINGW_SYSROOT}/include")

# No SIMD: it needs nasm, and JPEG decoding of a few embedded images is not worth a tool.
_aurelle_build_windows_library(libjpeg-turbo
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF)

# JUCE's JPEG reader defines JPEG_INTERNALS, which makes jpeglib.h include jpegint.h; the
# library does not install that header, so it comes from the source tree.
file(COPY "${_aurelle_src_dir}/libjpeg-turbo/jpegint.h" DESTINATION "${_aurelle_prefix}/include")

foreach(lib png16 jpeg)
    if(NOT EXISTS "${_aurelle_prefix}/lib/lib${lib}.a")
        message(FATAL_ERROR "The Windows build of lib${lib}.a is missing from ${_aurelle_prefix}/lib")
    endif()
endforeach()

add_library(aurelle_windows_zlib STATIC IMPORTED GLOBAL)
set_target_properties(aurelle_windows_zlib PROPERTIES IMPORTED_LOCATION "${AURELLE_MINGW_ZLIB}")

add_library(aurelle_windows_png STATIC IMPORTED GLOBAL)
set_target_properties(aurelle_windows_png PROPERTIES
    IMPORTED_LOCATION "${_aurelle_prefix}/lib/libpng16.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_aurelle_prefix}/include"
    INTERFACE_LINK_LIBRARIES aurelle_windows_zlib)

add_library(aurelle_windows_jpeg STATIC IMPORTED GLOBAL)
set_target_properties(aurelle_windows_jpeg PROPERTIES
    IMPORTED_LOCATION "${_aurelle_prefix}/lib/libjpeg.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_aurelle_prefix}/include")

# The target's own include folder comes before those of the libraries it links, so that
# <jpeglib.h> finds our stand-in first (see cmake/mingw/jpeglib.h).
add_library(aurelle_windows_image_libraries INTERFACE)
add_library(aurelle::windows_image_libraries ALIAS aurelle_windows_image_libraries)
target_include_directories(aurelle_windows_image_libraries INTERFACE "${CMAKE_CURRENT_LIST_DIR}/mingw")
target_link_libraries(aurelle_windows_image_libraries INTERFACE
    aurelle_windows_png aurelle_windows_jpeg aurelle_windows_zlib)
