# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix, builds the consumer project against it and runs it.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

execute_process(COMMAND ${CMAKE_COMMAND} --install "${TICOVA_BINARY_DIR}" --prefix "${prefix}"
    RESULT_VARIABLE result OUTPUT_QUIET)
if(result)
    message(FATAL_ERROR "Installing Ticova failed")
endif()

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
