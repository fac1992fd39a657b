# SPDX-License-Identifier: MIT
# Manual pages written at build time by help2man from a program's own --help and --version.
# ticova_add_manual_page(<program target> NAME <one-line description> [SCRIPT <cmake -P script>])
# makes <target>.1 beside the program (target <target>_manpage) and installs it in section 1 of the
# "tool" component, compressed when TICOVA_COMPRESS_MANUAL_PAGES is on (the Debian packages). The
# script gets PROGRAM, HELP2MAN, NAME, WORK_DIR and OUTPUT; the default runs help2man alone. A program
# that cannot run on the build machine (a cross build) gives no page, and the build goes on.
option(TICOVA_COMPRESS_MANUAL_PAGES "Install the manual pages compressed with gzip, as Debian wants them" OFF)
find_program(TICOVA_HELP2MAN help2man DOC "help2man, which writes manual pages from the programs' --help")
find_program(TICOVA_GZIP gzip DOC "gzip, which compresses the manual pages")

function(ticova_add_manual_page target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;SCRIPT" "")
    if(NOT arg_SCRIPT)
        set(arg_SCRIPT "${PROJECT_SOURCE_DIR}/cmake/help2man.cmake")
    endif()
    if(CMAKE_CROSSCOMPILING)
        message(STATUS "Cross build: ${target} cannot run here to write its manual page; there is none")
        return()
    elseif(NOT TICOVA_HELP2MAN)
        message(STATUS "help2man not found: no manual page for ${target}")
        return()
    endif()
    set(page "${CMAKE_CURRENT_BINARY_DIR}/${target}.1")
    set(commands COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:${target}>" "-DHELP2MAN=${TICOVA_HELP2MAN}"
        "-DNAME=${arg_NAME}" "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}" "-DOUTPUT=${page}" -P "${arg_SCRIPT}")
    set(installed "${page}")
    if(TICOVA_COMPRESS_MANUAL_PAGES)
        set(installed "${page}.gz")
        # -n leaves the name and time out, so that the page's bytes do not change between builds.
        list(APPEND commands COMMAND "${CMAKE_COMMAND}" "-DPAGE=${page}" "-DGZIP=${TICOVA_GZIP}"
            -P "${PROJECT_SOURCE_DIR}/cmake/compressmanualpage.cmake")
    endif()
    add_custom_command(OUTPUT "${page}" ${commands}
        DEPENDS ${target} "${arg_SCRIPT}"
        COMMENT "Writing the manual page of ${target} from its --help"
        VERBATIM)
    add_custom_target(${target}_manpage ALL DEPENDS "${page}")
    # OPTIONAL: a program that could not run left no page to install.
    install(FILES "${installed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT tool OPTIONAL)
endfunction()
