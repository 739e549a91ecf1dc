# Helpers shared by every part of the tree.

# A deliverable: built straight into dist/.
function(quillary_dist target)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${QUILLARY_DIST_DIR}
        LIBRARY_OUTPUT_DIRECTORY ${QUILLARY_DIST_DIR})
endfunction()

# A GoogleTest program run under Wine by CTest.
#   quillary_add_test(NAME n SOURCES a.cpp ... [LIBS l ...] [DEPENDS t ...] [TIMEOUT s] [SERIAL])
# SERIAL marks tests that must not run beside others (shared registry keys, screenshots).
function(quillary_add_test)
    cmake_parse_arguments(T "SERIAL" "NAME;TIMEOUT" "SOURCES;LIBS;DEPENDS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testsupport GTest::gtest_main)
    add_dependencies(${T_NAME} fixtures ${T_DEPENDS})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
    if(T_SERIAL)
        set_tests_properties(${T_NAME} PROPERTIES RUN_SERIAL TRUE)
    endif()
endfunction()

