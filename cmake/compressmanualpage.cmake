# SPDX-License-Identifier: MIT
# Compresses a manual page for installing, when there is one: cmake -DPAGE=<x.1> -DGZIP=<gzip> -P ...
if(EXISTS "${PAGE}")
    execute_process(COMMAND "${GZIP}" -9 -n -f -k "${PAGE}" RESULT_VARIABLE result)
    if(result)
        message(FATAL_ERROR "gzip could not compress ${PAGE}")
    endif()
endif()
