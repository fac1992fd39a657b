# SPDX-License-Identifier: MIT
# Writes a program's manual page with help2man from its --help and --version. Run at build time with
#   PROGRAM the built program, HELP2MAN help2man, NAME the page's one-line description,
#   OUTPUT the page to write.
# A program that cannot run here gives no page: a message says so, the build goes on.

# Folders named from the home folder appear as the reader's, not the builder's. No display is needed.
set(ENV{HOME} "~")
unset(ENV{XDG_DATA_HOME})
set(ENV{QT_QPA_PLATFORM} "offscreen")
# A sanitizer build's program reports leaks at exit; that is for its tests, not for its help.
set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")

get_filename_component(program_name "${PROGRAM}" NAME)
execute_process(COMMAND "${PROGRAM}" --help RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 0)
    message(STATUS "${program_name} cannot run on this machine (${result}): no manual page")
    file(REMOVE "${OUTPUT}")
    return()
endif()
execute_process(
    COMMAND "${HELP2MAN}" --no-info --section=1 "--name=${NAME}" "--output=${OUTPUT}.new" "${PROGRAM}"
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "help2man failed on ${program_name} (${result}): ${errors}")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
