# Runs the program with an empty environment, and with a display that has no
# server behind it: each must write one line on standard error and exit with 1,
# not abort.
foreach(display "" ":4711")
  if(display STREQUAL "")
    set(environment env -i)
  else()
    set(environment env -i DISPLAY=${display})
  endif()
  execute_process(COMMAND ${environment} ${PROGRAM}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  string(REGEX MATCHALL "\n" line_ends "${err}")
  list(LENGTH line_ends lines)
  if(NOT code STREQUAL "1" OR NOT lines EQUAL 1 OR NOT err MATCHES "^korvanix: ")
    message(FATAL_ERROR "DISPLAY='${display}': exit '${code}', ${lines} lines on stderr:\n${err}")
  endif()
  message(STATUS "DISPLAY='${display}': ${err}")
endforeach()
