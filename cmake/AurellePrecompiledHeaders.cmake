# Nearly all of a source file's compile time here is JUCE's module headers, parsed again for every
# file. A target with many sources parses them once, into a precompiled header, and every file
# starts from it. JUCE's own module sources set options before they include their headers, so
# they are compiled without it.
#   aurelle_precompile_juce_headers(TARGET [extra headers...])
option(AURELLE_PRECOMPILED_HEADERS "Precompile JUCE's headers for the targets with many sources" ON)

function(aurelle_precompile_juce_headers target)
    if(NOT AURELLE_PRECOMPILED_HEADERS)
        return()
    endif()
    set(headers "$<$<COMPILE_LANGUAGE:CXX>:<juce_audio_processors/juce_audio_processors.h>>")
    foreach(extra IN LISTS ARGN)
        list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${extra}>")
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})

    file(GLOB module_sources "${JUCE_MODULES_DIR}/*/*.cpp" "${JUCE_MODULES_DIR}/*/*.c" "${JUCE_MODULES_DIR}/*/*.mm")
    set_source_files_properties(${module_sources} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
