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
