# Formats the man page PAGE with groff's man macros and every warning on;
# any diagnostic fails the test.
find_program(GROFF groff)
if(NOT GROFF)
  message(FATAL_ERROR "groff is not installed: the man page lint needs the package groff-base "
                      "(apt-get install groff-base; scripts/test installs it)")
endif()
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
                RESULT_VARIABLE status ERROR_VARIABLE diagnostics OUTPUT_QUIET)
if(NOT status EQUAL 0 OR NOT diagnostics STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${PAGE} (status ${status}):\n${diagnostics}")
endif()
message(STATUS "${PAGE}: no warnings")
