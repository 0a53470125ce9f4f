# The hardening Debian builds its packages with, from dpkg-buildflags with
# every hardening feature on: fortified C library calls, the stack protector,
# format-string checks, read-only relocations and immediate binding. The
# optimisation and debugging flags are left to the build type. Only the code
# that is shipped is hardened (tests and benchmarks are not), only in
# optimised builds (fortification needs the optimiser), and not under the
# sanitizers or the fuzzer, which bring their own instrumentation.
option(KORVANIX_HARDENING "Build the programs with Debian's hardening flags (needs dpkg-buildflags)" ON)

set(KORVANIX_HARDENING_COMPILE_OPTIONS)
set(KORVANIX_HARDENING_LINK_OPTIONS)
if(KORVANIX_HARDENING AND NOT KORVANIX_SANITIZE AND NOT KORVANIX_FUZZ AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  find_program(KORVANIX_DPKG_BUILDFLAGS dpkg-buildflags)
  if(KORVANIX_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${KORVANIX_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*)$")
      if(kind STREQUAL "LDFLAGS")
        list(APPEND KORVANIX_HARDENING_LINK_OPTIONS ${flags})
      else()
        list(APPEND KORVANIX_HARDENING_COMPILE_OPTIONS ${flags})
      endif()
    endforeach()
  else()
    message(STATUS "dpkg-buildflags not found: the programs are built without Debian's hardening flags")
  endif()
endif()

# Hardens the named targets: compile options for each, link options for the
# programs among them.
function(korvanix_harden)
  foreach(target ${ARGN})
    if(NOT TARGET ${target})
      continue()
    endif()
    target_compile_options(${target} PRIVATE ${KORVANIX_HARDENING_COMPILE_OPTIONS})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE ${KORVANIX_HARDENING_LINK_OPTIONS})
    endif()
  endforeach()
endfunction()
