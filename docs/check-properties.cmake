# SPDX-License-Identifier: MIT
# Doxygen does not see Q_PROPERTY (the reference lists properties in each class overview), so this
# check fails when a property of a public header is missing from the property table, a row of the
# form "| `name` |", in the documentation of its source file.
# Usage: cmake -DHEADERS=<path/a.h;path/b.h> -P check-properties.cmake
set(missing "")
foreach(header IN LISTS HEADERS)
    file(READ "${header}" header_text)
    string(REGEX MATCHALL "Q_PROPERTY\\([^)]*\\)" properties "${header_text}")
    if(NOT properties)
        continue()
    endif()
    get_filename_component(stem "${header}" NAME_WE)
    get_filename_component(dir "${header}" DIRECTORY)
    set(source "${dir}/${stem}.cpp")
    set(source_text "")
    if(EXISTS "${source}")
        file(READ "${source}" source_text)
    endif()
    foreach(property IN LISTS properties)
        # The name is the last word before READ or MEMBER: "Q_PROPERTY(QList<Ticova::Field> backFields READ ...".
        string(REGEX REPLACE "^Q_PROPERTY\\(.*[ \t]([A-Za-z_][A-Za-z0-9_]*)[ \t]+(READ|MEMBER).*$" "\\1" name "${property}")
        string(FIND "${source_text}" "| `${name}` |" found)
        if(found EQUAL -1)
            list(APPEND missing "${stem}.cpp: ${name}")
        endif()
    endforeach()
endforeach()
if(missing)
    list(JOIN missing "\n  " text)
    message(FATAL_ERROR "Properties missing from the class overview's property table:\n  ${text}")
endif()
