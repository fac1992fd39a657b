# SPDX-License-Identifier: MIT
# Debian packages, one per install component: `cpack -G DEB` in a build configured with the prefix
# /usr (the "package" preset). dpkg-shlibdeps works out the shared libraries' packages; what is loaded
# by name at run time (QML modules) or used by the CMake package is listed here.
set(TICOVA_PACKAGE_MAINTAINER "The Ticova developers <ticova@lumbra.org>" CACHE STRING
    "The Maintainer field of the Debian packages, \"Name <address>\"")
set(TICOVA_DEBIAN_REVISION 1 CACHE STRING "The Debian revision of the packages' version")
set(TICOVA_DEBIAN_VERSION "${PROJECT_VERSION}-${TICOVA_DEBIAN_REVISION}")

set(CPACK_PACKAGE_NAME ticova)
set(CPACK_PACKAGE_VENDOR "The Ticova developers")
set(CPACK_PACKAGE_CONTACT "${TICOVA_PACKAGE_MAINTAINER}")
# Each package's description below begins with a summary of its own. CPack puts the package-wide
# summary before a description unless that summary is CPack's default, so it is left at the default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL library development tool)
# Debug information is left out rather than shipped: the Release build has none to keep.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TICOVA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${TICOVA_DEBIAN_REVISION}")
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The library's own package is where dpkg-shlibdeps finds libTicova for the program's package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    "${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-Linux/library${CMAKE_INSTALL_FULL_LIBDIR}")
# Each package depends on the others it needs at the same version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

# The library package: the three libraries in one package rather than three, since the QML card
# module in it links all three, and they share one version. Programs built against it depend on it
# through its shlibs file; the dynamic linker's cache is refreshed by dpkg's trigger.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME "libticova${PROJECT_VERSION_MAJOR}")
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION [[Wallet pass reader for Qt applications - libraries and QML modules
Ticova reads Wallet pass packages (.pkpass) and bundles (.pkpasses) into
typed read-only objects for Qt applications: boarding passes, event tickets,
coupons, store cards and generic passes, with their fields, images,
barcodes, relevance and signatures. It keeps passes in a wallet and updates
them from their issuers.
.
This package holds the libraries libTicova (the reader), libTicovaUpdates
and libTicovaWallet, and the QML modules org.lumbra.pkpass and
org.lumbra.pkpass.ui (the wallet card).]])
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/cmake/debian/triggers")
# The QML modules the card module and the plugin import, with what Qt Quick itself loads by name
# (QtQml.WorkerScript); scripts/check-packages.sh runs the tool with only these on its import path.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS [[qml6-module-qtqml, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-window, qml6-module-qtquick-shapes, libqt6sql6-sqlite]])

set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME "libticova-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION [[Wallet pass reader for Qt applications - development files
Ticova reads Wallet pass packages (.pkpass) and bundles (.pkpasses) into
typed read-only objects for Qt applications.
.
This package holds the headers, the CMake package (find_package(Ticova)
with the components Updates and Wallet) and the pkg-config files ticova,
ticova-updates and ticova-wallet.]])
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev (>= 6.4), qt6-positioning-dev (>= 6.4)")

set(CPACK_COMPONENT_TOOL_DEPENDS library)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME "ticova")
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOL_DESCRIPTION [[show, check and draw Wallet passes from the command line and desktop
The ticova program shows, checks, exports and draws Wallet passes (.pkpass)
and bundles (.pkpasses), keeps them in a wallet and updates them from their
issuers. It brings a desktop viewer, previews in file managers and the MIME
type of pass bundles, and ticova-wallet, the desktop wallet application that
keeps passes, updates them and reminds of them before they matter.]])
# The autostart entry in /etc is the administrator's to change: dpkg keeps their edits.
configure_file("${PROJECT_SOURCE_DIR}/cmake/debian/ticova.conffiles" "${CMAKE_BINARY_DIR}/debian/tool/conffiles" COPYONLY)
set(CPACK_DEBIAN_TOOL_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/debian/tool/conffiles")
# view opens a window through the X11 or Wayland platform plugin.
set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS "qt6-wayland")
# The QML modules that ticova-wallet imports, and the folder model that the file dialog's own scene
# imports where the desktop offers no native dialog.
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS
    "qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-templates, qml6-module-qtquick-dialogs, qml6-module-qt-labs-folderlistmodel")

# Files every package carries in its documentation folder: the copyright (the licence requires its
# notice in copies), the changelog, and the lintian tags accepted on purpose.
set(_ticova_debian_dir "${CMAKE_BINARY_DIR}/debian")
add_custom_command(OUTPUT "${_ticova_debian_dir}/copyright"
    COMMAND ${CMAKE_COMMAND} -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DOUTPUT=${_ticova_debian_dir}/copyright
        -P "${PROJECT_SOURCE_DIR}/cmake/debian/copyright.cmake"
    DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/cmake/debian/copyright.cmake"
    COMMENT "Writing the Debian copyright file"
    VERBATIM
)
configure_file("${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in" "${_ticova_debian_dir}/changelog" @ONLY)
find_program(TICOVA_GZIP gzip)
add_custom_command(OUTPUT "${_ticova_debian_dir}/changelog.Debian.gz"
    # -n leaves out the name and time, so that the package's bytes do not change from build to build.
    COMMAND "${TICOVA_GZIP}" -9 -n -c changelog > changelog.Debian.gz
    DEPENDS "${_ticova_debian_dir}/changelog"
    WORKING_DIRECTORY "${_ticova_debian_dir}"
    COMMENT "Compressing the Debian changelog"
    VERBATIM
)
add_custom_target(debian_files ALL DEPENDS "${_ticova_debian_dir}/copyright" "${_ticova_debian_dir}/changelog.Debian.gz")
foreach(_ticova_component library development tool)
    string(TOUPPER "${_ticova_component}" _ticova_upper)
    set(_ticova_package "${CPACK_DEBIAN_${_ticova_upper}_PACKAGE_NAME}")
    install(FILES "${_ticova_debian_dir}/copyright" "${_ticova_debian_dir}/changelog.Debian.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${_ticova_package}" COMPONENT ${_ticova_component})
    set(_ticova_overrides "${PROJECT_SOURCE_DIR}/cmake/debian/${_ticova_package}.lintian-overrides")
    if(EXISTS "${_ticova_overrides}")
        install(FILES "${_ticova_overrides}" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
            RENAME "${_ticova_package}" COMPONENT ${_ticova_component})
    endif()
endforeach()

include(CPack)
