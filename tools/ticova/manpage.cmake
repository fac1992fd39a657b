# SPDX-License-Identifier: MIT
# Writes the manual page of ticova with help2man: its --help and --version make the page, and the
# --help of each command a section of its own. Run at build time with -P and
#   PROGRAM   the built ticova
#   HELP2MAN  the help2man program
#   WORK_DIR  a folder for the intermediate files
#   NAME      the page's one-line description
#   OUTPUT    the page to write (ticova.1)
# A program that cannot run here (a cross build) gives no page: a message says so, the build goes on.

# The default wallet folder is named from the home folder: the page names the reader's, not the
# builder's. No display is needed for help.
set(ENV{HOME} "~")
unset(ENV{XDG_DATA_HOME})
set(ENV{QT_QPA_PLATFORM} "offscreen")
# A sanitizer build's program reports leaks at exit; that is for its tests, not for its help.
set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")

execute_process(COMMAND "${PROGRAM}" --help RESULT_VARIABLE result OUTPUT_VARIABLE main_help ERROR_QUIET)
if(NOT result EQUAL 0)
    message(STATUS "ticova cannot run on this machine (${result}): no manual page")
    file(REMOVE "${OUTPUT}")
    return()
endif()

# Help texts hold the characters CMake lists treat specially; they are kept as tokens meanwhile.
function(as_lines text out)
    string(REPLACE ";" "@SEMICOLON@" text "${text}")
    string(REPLACE "[" "@OPEN@" text "${text}")
    string(REPLACE "]" "@CLOSE@" text "${text}")
    string(REPLACE "\n" ";" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(restored text out)
    string(REPLACE "@SEMICOLON@" ";" text "${text}")
    string(REPLACE "@OPEN@" "[" text "${text}")
    string(REPLACE "@CLOSE@" "]" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text for roff: backslashes escaped, no line starting with a request's dot or quote.
function(roff_text text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# An option or argument in bold, with its minus signs as such.
function(roff_term text out)
    roff_text("${text}" text)
    string(REPLACE "-" "\\-" text "${text}")
    set(${out} "\\fB${text}\\fR" PARENT_SCOPE)
endfunction()

# One command's --help as a subsection: its synopsis, its description, its lists as tagged paragraphs.
function(command_section command help out)
    as_lines("${help}" lines)
    set(roff ".SS \"ticova ${command}\"\n")
    foreach(line IN LISTS lines)
        restored("${line}" line)
        if(line MATCHES "^Usage: ticova ${command} *(.*)$")
            roff_text("${CMAKE_MATCH_1}" rest)
            string(APPEND roff ".B ticova ${command}\n${rest}\n.PP\n")
        elseif(line STREQUAL "")
            string(APPEND roff ".PP\n")
        elseif(line MATCHES "^([A-Z][^:]*):$")
            string(APPEND roff ".PP\n\\fI${CMAKE_MATCH_1}:\\fR\n")
        elseif(line MATCHES "^  ([^ ].*[^ ])   *([^ ].*)$")
            roff_term("${CMAKE_MATCH_1}" term)
            roff_text("${CMAKE_MATCH_2}" description)
            string(APPEND roff ".TP\n${term}\n${description}\n")
        elseif(line MATCHES "^  ([^ ].*)$")
            roff_term("${CMAKE_MATCH_1}" term)
            string(APPEND roff ".TP\n${term}\n")
        elseif(line MATCHES "^    *([^ ].*)$")
            roff_text("${CMAKE_MATCH_1}" continued)
            string(APPEND roff "${continued}\n")
        else()
            roff_text("${line}" paragraph)
            string(APPEND roff "${paragraph}\n")
        endif()
    endforeach()
    string(REPLACE ".PP\n.PP\n" ".PP\n" roff "${roff}")
    set(${out} "${roff}" PARENT_SCOPE)
endfunction()

# The commands are the entries of the "Commands:" list of the main help.
as_lines("${main_help}" lines)
set(commands)
set(in_commands FALSE)
foreach(line IN LISTS lines)
    if(line STREQUAL "Commands:")
        set(in_commands TRUE)
    elseif(in_commands AND line MATCHES "^  ([a-z]+) ")
        list(APPEND commands "${CMAKE_MATCH_1}")
    elseif(in_commands)
        break()
    endif()
endforeach()
if(NOT commands)
    message(FATAL_ERROR "ticova --help lists no commands")
endif()

set(include "[COMMANDS]\nWhat each command does, and its options, as \\fBticova\\fR \\fICOMMAND\\fR \\fB\\-\\-help\\fR prints them.\n")
foreach(command IN LISTS commands)
    execute_process(COMMAND "${PROGRAM}" ${command} --help
                    RESULT_VARIABLE result OUTPUT_VARIABLE help ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "ticova ${command} --help failed (${result}): ${errors}")
    endif()
    command_section(${command} "${help}" section)
    string(APPEND include "${section}")
endforeach()
string(APPEND include "[SEE ALSO]\nThe Ticova documentation, in the chapter on the ticova tool.\n")
file(WRITE "${WORK_DIR}/ticova.h2m" "${include}")

execute_process(
    COMMAND "${HELP2MAN}" --no-info --section=1
            "--name=${NAME}"
            "--include=${WORK_DIR}/ticova.h2m" "--output=${OUTPUT}.new" "${PROGRAM}"
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "help2man failed (${result}): ${errors}")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
