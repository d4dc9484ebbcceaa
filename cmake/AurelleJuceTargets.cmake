# JUCE's modules are INTERFACE libraries that compile their sources into every target that links
# them. To compile JUCE once, a consumer (tests, benchmarks, tools) links the static library that
# already holds the module code and borrows its include directories and definitions, the same way
# JUCE's own plug-in wrappers borrow them from the shared code.
function(aurelle_use_juce_library consumer library)
    target_include_directories(${consumer} PRIVATE
        $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${consumer} PRIVATE
        $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
    target_compile_options(${consumer} PRIVATE
        $<TARGET_PROPERTY:${library},COMPILE_OPTIONS>)
    target_link_libraries(${consumer} PRIVATE ${library})
endfunction()
