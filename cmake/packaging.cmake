# SPDX-License-Identifier: MIT
# Debian packages, one per install component: `cpack -G DEB` in a build configured with the prefix
# /usr (the "package" preset). dpkg-shlibdeps works out the shared libraries' packages; what is loaded
# by name at run time (QML modules) or used by the CMake package is listed here.
set(CPACK_PACKAGE_NAME ticova)
set(CPACK_PACKAGE_VENDOR "The Ticova developers")
set(CPACK_PACKAGE_CONTACT "The Ticova developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL library development tool)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The library's own package is where dpkg-shlibdeps finds libTicova for the program's package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    "${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-Linux/library${CMAKE_INSTALL_FULL_LIBDIR}")
# Each package depends on the others it needs at the same version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_COMPONENT_LIBRARY_DISPLAY_NAME "Ticova library")
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION
    "Reads Wallet pass packages (.pkpass) and bundles (.pkpasses) into typed read-only objects for Qt\n"
    "applications, with the QML modules org.lumbra.pkpass and org.lumbra.pkpass.ui.")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME "libticova${PROJECT_VERSION_MAJOR}")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtquick, qml6-module-qtquick-window, qml6-module-qtquick-shapes, libqt6sql6-sqlite")

set(CPACK_COMPONENT_DEVELOPMENT_DISPLAY_NAME "Ticova development files")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "Headers, CMake package and pkg-config file for building against the Ticova library.")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME "libticova-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev (>= 6.4), qt6-positioning-dev (>= 6.4)")

set(CPACK_COMPONENT_TOOL_DISPLAY_NAME "ticova")
set(CPACK_COMPONENT_TOOL_DESCRIPTION
    "Shows, exports and draws Wallet passes; a desktop viewer, file manager previews and the MIME type\n"
    "of pass bundles; ticova-wallet, the desktop wallet with reminders and updates.")
set(CPACK_COMPONENT_TOOL_DEPENDS library)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME "ticova")
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
# view opens a window through the X11 or Wayland platform plugin.
set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS "qt6-wayland")
# The QML modules that ticova-wallet imports, and the folder model that the file dialog's own scene
# imports where the desktop offers no native dialog.
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS
    "qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-templates, qml6-module-qtquick-dialogs, qml6-module-qt-labs-folderlistmodel")

include(CPack)
