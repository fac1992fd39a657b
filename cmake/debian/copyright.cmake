# SPDX-License-Identifier: MIT
# Writes the machine-readable Debian copyright file from LICENSE: one Files paragraph for the whole
# source, and the licence text as the format wants it (each line indented, empty lines as " .").
# Usage: cmake -DLICENSE=<LICENSE> -DOUTPUT=<copyright> -P copyright.cmake
file(STRINGS "${LICENSE}" lines)
set(holder "")
set(body "")
foreach(line IN LISTS lines)
    if(line MATCHES "^Copyright \\(c\\) (.*)$")
        set(holder "${CMAKE_MATCH_1}")
    elseif(line STREQUAL "MIT License")
        continue()
    elseif(line STREQUAL "")
        string(APPEND body " .\n")
    else()
        string(APPEND body " ${line}\n")
    endif()
endforeach()
string(REGEX REPLACE "^( \\.\n)+" "" body "${body}")
string(REGEX REPLACE "( \\.\n)+$" "" body "${body}")
if(NOT holder)
    message(FATAL_ERROR "No copyright line in ${LICENSE}")
endif()
file(WRITE "${OUTPUT}" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Ticova

Files: *
Copyright: ${holder}
License: Expat

License: Expat
${body}")
