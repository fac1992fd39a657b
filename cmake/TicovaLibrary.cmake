# SPDX-License-Identifier: MIT
# One function makes each of Ticova's libraries the same way: a shared library with its version,
# its public headers under <Ticova/...>, its own export set and its own pkg-config file.
include(CMakePackageConfigHelpers)

# Code in this tree includes <Ticova/pass.h> exactly as consumers of the installed libraries do: the
# build tree's include directory holds one Ticova/ folder with a link to every library's headers,
# laid out as the installed folder is, so that headers of one library find those of another.
set(TICOVA_BUILD_INCLUDE_DIR "${CMAKE_BINARY_DIR}/include")
# A build tree from before the split has a link there to the one library's folder.
if(IS_SYMLINK "${TICOVA_BUILD_INCLUDE_DIR}/Ticova")
    file(REMOVE "${TICOVA_BUILD_INCLUDE_DIR}/Ticova")
endif()
file(MAKE_DIRECTORY "${TICOVA_BUILD_INCLUDE_DIR}/Ticova")
set(TICOVA_CMAKE_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Ticova")
set(TICOVA_PKGCONFIG_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

function(_ticova_link_headers)
    file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    foreach(header IN LISTS headers ARGN)
        get_filename_component(name "${header}" NAME)
        file(CREATE_LINK "${header}" "${TICOVA_BUILD_INCLUDE_DIR}/Ticova/${name}" SYMBOLIC)
    endforeach()
endfunction()

# ticova_add_library(<target> EXPORT_NAME <name> PC_NAME <file stem> PC_REQUIRES <modules>
#                    PC_DESCRIPTION <text> HEADERS <public headers> SOURCES <sources>)
# makes Ticova::<name>, installed as lib<target>.so in the export set <target>Targets.
function(ticova_add_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXPORT_NAME;PC_NAME;PC_DESCRIPTION" "PC_REQUIRES;HEADERS;SOURCES")
    add_library(${target} SHARED ${arg_HEADERS} ${arg_SOURCES})
    add_library(Ticova::${arg_EXPORT_NAME} ALIAS ${target})
    _ticova_link_headers()
    # The reference documents every library's public headers.
    set(TICOVA_LIBRARY_HEADERS ${arg_HEADERS} PARENT_SCOPE)
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${TICOVA_BUILD_INCLUDE_DIR}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
    )
    set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        EXPORT_NAME ${arg_EXPORT_NAME}
    )

    install(TARGETS ${target} EXPORT ${target}Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    )
    install(FILES ${arg_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/Ticova COMPONENT development)
    install(EXPORT ${target}Targets NAMESPACE Ticova:: DESTINATION ${TICOVA_CMAKE_INSTALL_DIR}
        COMPONENT development)

    # pkg-config users find each library through its own .pc file, whose prefix follows the file's
    # own place.
    file(RELATIVE_PATH pc_to_prefix "${CMAKE_INSTALL_PREFIX}/${TICOVA_PKGCONFIG_INSTALL_DIR}" "${CMAKE_INSTALL_PREFIX}")
    string(REGEX REPLACE "/$" "" TICOVA_PC_TO_PREFIX "${pc_to_prefix}")
    if(IS_ABSOLUTE "${TICOVA_QML_INSTALL_DIR}")
        set(TICOVA_PC_QML_DIR "${TICOVA_QML_INSTALL_DIR}")
    else()
        set(TICOVA_PC_QML_DIR "\${prefix}/${TICOVA_QML_INSTALL_DIR}")
    endif()
    set(TICOVA_PC_NAME "${target}")
    set(TICOVA_PC_DESCRIPTION "${arg_PC_DESCRIPTION}")
    list(JOIN arg_PC_REQUIRES " " TICOVA_PC_REQUIRES)
    set(TICOVA_PC_LIBRARY "${target}")
    set(pc_file "${CMAKE_CURRENT_BINARY_DIR}/${arg_PC_NAME}.pc")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/ticova.pc.in" "${pc_file}" @ONLY)
    install(FILES "${pc_file}" DESTINATION "${TICOVA_PKGCONFIG_INSTALL_DIR}" COMPONENT development)
endfunction()
