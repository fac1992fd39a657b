# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix, moves the prefix elsewhere, builds the consumer project
# against it and runs the consumer and every installed program.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

execute_process(COMMAND ${CMAKE_COMMAND} --install "${TICOVA_BINARY_DIR}" --prefix "${WORK_DIR}/staging"
    RESULT_VARIABLE result OUTPUT_QUIET)
if(result)
    message(FATAL_ERROR "Installing Ticova failed")
endif()
# Nothing installed may depend on where it was installed to.
file(RENAME "${WORK_DIR}/staging" "${prefix}")

# Each program starts from the moved prefix on its own: no library path from the environment.
file(GLOB programs LIST_DIRECTORIES false "${prefix}/${BIN_INSTALL_DIR}/*")
if(NOT programs)
    message(FATAL_ERROR "No program was installed into ${BIN_INSTALL_DIR}")
endif()
foreach(program IN LISTS programs)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH "${program}" --help
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(result)
        message(FATAL_ERROR "The installed ${program} does not start: ${result}\n${errors}")
    endif()
endforeach()

# A library built with sanitizers needs their runtime in the program that loads it.
set(flags "")
if(SANITIZE)
    list(JOIN SANITIZE "," sanitizers)
    set(flags "-fsanitize=${sanitizers}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S "${CONSUMER_SOURCE_DIR}" -B "${WORK_DIR}/build" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_FLAGS=${flags}" RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "Configuring the consumer failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK_DIR}/build" RESULT_VARIABLE result)
if(result)
    message(FATAL_ERROR "Building the consumer failed")
endif()

execute_process(COMMAND "${WORK_DIR}/build/consumer" "${SAMPLE_PASS}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output OUTPUT_STRIP_TRAILING_WHITESPACE)
if(result OR NOT output STREQUAL "0")
    message(FATAL_ERROR "The consumer did not load the sample boarding pass: ${result} '${output}'")
endif()

execute_process(COMMAND "${WORK_DIR}/build/walletconsumer" "${SAMPLE_PASS}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
if(result OR NOT output STREQUAL "1")
    message(FATAL_ERROR "The wallet consumer did not keep the sample pass: ${result} '${output}'\n${errors}")
endif()

# The reader alone: an install without the updates and wallet libraries still serves a program that
# only reads passes.
set(reader_prefix "${WORK_DIR}/reader-prefix")
file(COPY "${prefix}/" DESTINATION "${reader_prefix}")
file(GLOB_RECURSE other_layers "${reader_prefix}/*/libTicovaUpdates.so*" "${reader_prefix}/*/libTicovaWallet.so*"
    "${reader_prefix}/*/TicovaUpdatesTargets*.cmake" "${reader_prefix}/*/TicovaWalletTargets*.cmake")
if(NOT other_layers)
    message(FATAL_ERROR "The updates and wallet libraries were not installed")
endif()
file(REMOVE ${other_layers})
execute_process(COMMAND ${CMAKE_COMMAND} -S "${CONSUMER_SOURCE_DIR}" -B "${WORK_DIR}/reader-build" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${reader_prefix}" "-DCMAKE_CXX_FLAGS=${flags}" -DREADER_ONLY=ON RESULT_VARIABLE result)
if(NOT result)
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK_DIR}/reader-build" RESULT_VARIABLE result)
endif()
if(result)
    message(FATAL_ERROR "The reader's consumer did not build against the reader alone")
endif()
execute_process(COMMAND "${WORK_DIR}/reader-build/consumer" "${SAMPLE_PASS}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
if(result OR NOT output STREQUAL "0")
    message(FATAL_ERROR "The reader's consumer did not run without the other libraries: ${result} '${output}'\n${errors}")
endif()

# QML code run by a real engine imports the installed module; the build tree is not on its import path.
set(qml_import_dir "${QML_INSTALL_DIR}")
if(NOT IS_ABSOLUTE "${qml_import_dir}")
    set(qml_import_dir "${prefix}/${qml_import_dir}")
endif()
foreach(file qmldir ticovaqmlplugin.qmltypes libqml_org_lumbra_pkpass_ticovaqmlplugin.so)
    if(NOT EXISTS "${qml_import_dir}/org/lumbra/pkpass/${file}")
        message(FATAL_ERROR "The QML module was installed without ${file}")
    endif()
endforeach()
# The consumer takes the import directory from the package's Ticova_QML_IMPORT_DIR.
execute_process(COMMAND "${WORK_DIR}/build/qmlconsumer" "${CONSUMER_SOURCE_DIR}/consumer.qml" "${SAMPLE_PASS}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
if(result OR NOT output STREQUAL "0,1,8,4,3")
    message(FATAL_ERROR
        "QML code did not read the sample pass through the installed module: ${result} '${output}'\n${errors}")
endif()

# The card module: a card, a barcode and a pass image from the installed modules, on a screen of
# density 3 so that the icon comes from icon@3x.png (87 pixels wide).
foreach(file qmldir ticovaquickplugin.qmltypes libticovaquickplugin.so PassCard.qml)
    if(NOT EXISTS "${qml_import_dir}/org/lumbra/pkpass/ui/${file}")
        message(FATAL_ERROR "The card module was installed without ${file}")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=3
        "${WORK_DIR}/build/cardconsumer" "${qml_import_dir}" "${CONSUMER_SOURCE_DIR}/card.qml" "${SAMPLE_PASS}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
if(result OR NOT output STREQUAL "ready 87 true background")
    message(FATAL_ERROR
        "The installed card module did not show the sample pass: ${result} '${output}'\n${errors}")
endif()

# pkg-config users get the moved prefix's headers and library from ticova.pc.
find_program(PKG_CONFIG_EXECUTABLE NAMES pkg-config pkgconf)
file(GLOB_RECURSE pc_files "${prefix}/*/ticova.pc")
if(NOT pc_files)
    message(FATAL_ERROR "ticova.pc was not installed")
endif()
if(PKG_CONFIG_EXECUTABLE)
    get_filename_component(pc_dir "${pc_files}" DIRECTORY)
    foreach(variable includedir libdir qmldir)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${pc_dir}"
                ${PKG_CONFIG_EXECUTABLE} --variable=${variable} ticova
            RESULT_VARIABLE result OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE)
        get_filename_component(dir "${dir}" REALPATH)
        get_filename_component(real_prefix "${prefix}" REALPATH)
        string(FIND "${dir}" "${real_prefix}/" at)
        if(result OR NOT at EQUAL 0 OR NOT IS_DIRECTORY "${dir}")
            message(FATAL_ERROR "ticova.pc's ${variable} is not in the moved prefix: '${dir}'")
        endif()
    endforeach()
    if(NOT EXISTS "${dir}/org/lumbra/pkpass/qmldir")
        message(FATAL_ERROR "ticova.pc's qmldir holds no QML module: '${dir}'")
    endif()
    # Each library has its own file, which brings the libraries below it.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${pc_dir}"
            ${PKG_CONFIG_EXECUTABLE} --libs ticova-wallet
        RESULT_VARIABLE result OUTPUT_VARIABLE libs ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(result OR NOT libs MATCHES "-lTicovaWallet" OR NOT libs MATCHES "-lTicovaUpdates" OR NOT libs MATCHES "-lTicova( |$)")
        message(FATAL_ERROR "ticova-wallet.pc does not give the three libraries: '${libs}'\n${errors}")
    endif()
endif()
