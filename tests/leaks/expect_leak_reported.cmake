# Runs leak_probe and passes only when LeakSanitizer fails it and names our
# function in the report, with the project's suppressions in force.
#
#   cmake -DPROBE=<leak_probe> -DLEAK=block|wayland -DFUNCTION=<our function>
#         -DSUPPRESSIONS=<tests/lsan.supp> -P expect_leak_reported.cmake
#
# LSAN_OPTIONS comes from the environment, as for every other test (the asan
# test preset sets it): a run without the suppressions would pass for nothing.
foreach(parameter PROBE LEAK FUNCTION SUPPRESSIONS)
  if(NOT DEFINED ${parameter})
    message(FATAL_ERROR "expect_leak_reported.cmake needs -D${parameter}=...")
  endif()
endforeach()

set(options "$ENV{LSAN_OPTIONS}")
if(NOT options MATCHES "(^|:)suppressions=([^:]+)")
  message(FATAL_ERROR "LSAN_OPTIONS (\"${options}\") names no suppressions file: "
                      "run the tests with `ctest --preset asan`, which sets it")
endif()
file(REAL_PATH "${CMAKE_MATCH_2}" given)
file(REAL_PATH "${SUPPRESSIONS}" expected)
if(NOT given STREQUAL expected)
  message(FATAL_ERROR "LSAN_OPTIONS names ${given}, not the project's ${expected}")
endif()

execute_process(COMMAND "${PROBE}" "${LEAK}" RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE report)
if(status STREQUAL "0")
  message(FATAL_ERROR "leak_probe ${LEAK} ended with 0: our leak went unreported under LSAN_OPTIONS=${options}\n${report}")
endif()
string(FIND "${report}" "ERROR: LeakSanitizer: detected memory leaks" leaks_found)
if(leaks_found EQUAL -1)
  message(FATAL_ERROR "leak_probe ${LEAK} ended with ${status}, but not through a leak report:\n${output}${report}")
endif()
# Nothing else on its output names the function: only the report's stacks do.
string(FIND "${report}" "${FUNCTION}" named)
if(named EQUAL -1)
  message(FATAL_ERROR "LeakSanitizer's report does not name ${FUNCTION}, where the leak is made:\n${report}")
endif()
