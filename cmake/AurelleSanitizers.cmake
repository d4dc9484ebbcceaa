# Sanitizer and fuzzing builds, chosen when configuring (clang):
#   -DAURELLE_SANITIZE=address,undefined   AddressSanitizer and UndefinedBehaviorSanitizer
#   -DAURELLE_SANITIZE=thread              ThreadSanitizer
#   -DAURELLE_FUZZERS=ON                   the libFuzzer targets (coverage-instrumented code)
# The flags go on everything configured after this file is included, JUCE's module code among
# it: a sanitizer only sees what was compiled with it.
set(AURELLE_SANITIZE "" CACHE STRING "Sanitizers to build with (clang -fsanitize= list), empty for none")
option(AURELLE_FUZZERS "Build the libFuzzer targets" OFF)

if(AURELLE_SANITIZE)
    add_compile_options(-fsanitize=${AURELLE_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${AURELLE_SANITIZE})
    if(AURELLE_SANITIZE MATCHES "undefined")
        # A report must fail the run, not scroll past.
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
endif()

if(AURELLE_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "AURELLE_FUZZERS needs clang (libFuzzer)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
    add_link_options(-fsanitize=fuzzer-no-link)
endif()

# With UndefinedBehaviorSanitizer on, JUCE's drawing and windowing modules are much of the
# sanitizer build's compile time, and no outside input reaches them: the state and preset readers
# that the fuzzers drive sit in juce_core and juce_data_structures, which keep it. The drawing
# modules keep AddressSanitizer, which sees our memory faults wherever they surface.
function(aurelle_relax_sanitizers_for_juce_drawing target)
    if(AURELLE_SANITIZE MATCHES "undefined")
        file(GLOB drawing_sources "${JUCE_MODULES_DIR}/juce_gui_basics/*.cpp" "${JUCE_MODULES_DIR}/juce_gui_extra/*.cpp"
             "${JUCE_MODULES_DIR}/juce_graphics/*.cpp")
        set_property(SOURCE ${drawing_sources} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=undefined)
    endif()
endfunction()
