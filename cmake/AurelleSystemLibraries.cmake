# Debian's JUCE is patched to use the system's image and compression libraries instead of its
# bundled copies, so the shared code has to link them itself. The plug-in reads no audio files,
# so the FLAC and Ogg Vorbis codecs are not needed.
if(TARGET aurelle::system_libraries)
    return()
endif()

add_library(aurelle_system_libraries INTERFACE)
add_library(aurelle::system_libraries ALIAS aurelle_system_libraries)

if(NOT CMAKE_CROSSCOMPILING)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(AURELLE_IMAGE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib)
    target_link_libraries(aurelle_system_libraries INTERFACE PkgConfig::AURELLE_IMAGE_LIBS)
else()
    # Windows cross build (MinGW): static libraries of our own build and the rest of what the
    # cross build needs (GoogleTest for the target, no benchmarks); see the module.
    include(AurelleWindowsCross)
    target_link_libraries(aurelle_system_libraries INTERFACE aurelle::windows_image_libraries)
endif()
