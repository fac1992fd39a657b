# SPDX-License-Identifier: MIT
# ticova_add_catalogue_check(<test> TS_FILES <catalogue>... SOURCES <file>...)
#
# A test that fails when a catalogue lacks a translation: every catalogue is brought up to date with
# the sources in a copy, so that a text added to the sources and never translated fails it as much
# as one marked unfinished in the catalogue.
function(ticova_add_catalogue_check test)
    if(NOT BUILD_TESTING)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "TS_FILES;SOURCES")
    list(TRANSFORM arg_TS_FILES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
    list(TRANSFORM arg_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
    # Lists travel to the script with "|" between their items.
    list(JOIN arg_TS_FILES "|" catalogues)
    list(JOIN arg_SOURCES "|" sources)
    add_test(NAME ${test}
        COMMAND "${CMAKE_COMMAND}"
            "-DLUPDATE=$<TARGET_FILE:Qt6::lupdate>"
            "-DCATALOGUES=${catalogues}"
            "-DSOURCES=${sources}"
            "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/${test}"
            -P "${PROJECT_SOURCE_DIR}/cmake/checkcatalogues.cmake")
endfunction()
