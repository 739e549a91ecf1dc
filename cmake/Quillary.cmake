# Helpers shared by every part of the tree.

# A deliverable: built straight into dist/, without debug information; the
# debug information is kept in build/debug/ (the file names its .debug file).
set(QUILLARY_DEBUG_DIR ${CMAKE_BINARY_DIR}/debug)
file(MAKE_DIRECTORY ${QUILLARY_DEBUG_DIR})
function(quillary_dist target)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${QUILLARY_DIST_DIR}
        LIBRARY_OUTPUT_DIRECTORY ${QUILLARY_DIST_DIR})
    set(debug ${QUILLARY_DEBUG_DIR}/$<TARGET_FILE_NAME:${target}>.debug)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug}
        COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${debug} $<TARGET_FILE:${target}>
        VERBATIM)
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


# A GoogleTest program that drives a program's windows (testing/AppDriver.h).
# Each TEST and TEST_F of its sources becomes a CTest test of its own, run by
# testing/wine-run-fresh in a new user's copy of the prepared Wine prefix, so
# they start from empty settings and run beside each other.
#   quillary_add_app_test(NAME n SOURCES a.cpp ... [LIBS l ...] [DEPENDS t ...] [TIMEOUT s] [SERIAL])
# SERIAL: the tests run alone. The sources are read when CMake configures (it
# configures again when they change); DISABLED_ cases are left out.
set(QUILLARY_USER_PREFIX ${CMAKE_BINARY_DIR}/wineprefix-user)
function(quillary_add_app_test)
    cmake_parse_arguments(T "SERIAL" "NAME;TIMEOUT" "SOURCES;LIBS;DEPENDS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} appdriver GTest::gtest_main)
    add_dependencies(${T_NAME} fixtures ${T_DEPENDS})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    # The program is killed a little before CTest would, so that its prefix is cleared.
    math(EXPR run_timeout "${T_TIMEOUT} - 10")
    set(name "[A-Za-z_][A-Za-z0-9_]*")
    set(blank "[ \t\r\n]*")
    set(cases "")
    foreach(source ${T_SOURCES})
        get_filename_component(path ${source} ABSOLUTE)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
        file(READ ${path} text)
        string(REGEX MATCHALL "TEST(_F)?\\(${blank}${name}${blank},${blank}${name}${blank}\\)" found "${text}")
        foreach(test ${found})
            string(REGEX REPLACE "TEST(_F)?\\(${blank}(${name})${blank},${blank}(${name}).*" "\\2.\\3" case "${test}")
            if(NOT case MATCHES "DISABLED_")
                list(APPEND cases ${case})
            endif()
        endforeach()
    endforeach()
    if(NOT cases)
        message(FATAL_ERROR "quillary_add_app_test(${T_NAME}): no TEST or TEST_F found in its sources")
    endif()
    foreach(case ${cases})
        add_test(NAME ${T_NAME}.${case}
                 COMMAND ${PROJECT_SOURCE_DIR}/testing/wine-run-fresh $<TARGET_FILE:${T_NAME}>
                         --gtest_filter=${case} --gtest_brief=1)
        set_tests_properties(${T_NAME}.${case} PROPERTIES
            TIMEOUT ${T_TIMEOUT}
            FIXTURES_REQUIRED wine_user_prefix
            ENVIRONMENT "QUILLARY_USER_PREFIX=${QUILLARY_USER_PREFIX};QUILLARY_RUN_TIMEOUT=${run_timeout}"
            # A name that matches no test would otherwise pass.
            FAIL_REGULAR_EXPRESSION " 0 tests from 0 test suites ran"
            SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
        if(T_SERIAL)
            set_tests_properties(${T_NAME}.${case} PROPERTIES RUN_SERIAL TRUE)
        endif()
    endforeach()
endfunction()

# An icon file drawn at build time with ImageMagick: DRAW holds convert's
# drawing arguments on a transparent CANVAS x CANVAS square, SIZES the square
# 32-bit images that the file holds.
#   quillary_draw_icon(OUTPUT file CANVAS n SIZES s ... DRAW arg ...)
find_program(QUILLARY_CONVERT convert REQUIRED)
function(quillary_draw_icon)
    cmake_parse_arguments(I "" "OUTPUT;CANVAS" "SIZES;DRAW" ${ARGN})
    list(JOIN I_SIZES "," sizes)
    get_filename_component(name ${I_OUTPUT} NAME)
    add_custom_command(
        OUTPUT ${I_OUTPUT}
        COMMAND ${QUILLARY_CONVERT} -size ${I_CANVAS}x${I_CANVAS} xc:none ${I_DRAW}
                -define icon:auto-resize=${sizes} ${I_OUTPUT}
        DEPENDS ${CMAKE_CURRENT_LIST_FILE}
        COMMENT "Drawing ${name}"
        VERBATIM)
endfunction()
