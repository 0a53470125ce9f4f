# Each library shows the others only its public headers. Its headers are
# reached through folders of links in the build tree, named from the project
# root as in the sources ("fileio/ReadWrite.h"): one folder with the public
# headers, for whatever links the library, and one with all of them, for the
# library's own sources. Tests, benchmarks and fuzz targets include from the
# project root and may reach any header.
function(korvanix_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "PUBLIC")
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(stage ${CMAKE_BINARY_DIR}/headers/${target})
  file(REMOVE_RECURSE ${stage})
  get_target_property(sources ${target} SOURCES)
  set(headers)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.h$")
      list(APPEND headers ${source})
      _korvanix_stage_header(${source} ${stage}/private/${folder})
    endif()
  endforeach()
  foreach(header IN LISTS ARG_PUBLIC)
    if(NOT header IN_LIST headers)
      message(FATAL_ERROR "${target}: public header ${header} is not among its sources")
    endif()
    _korvanix_stage_header(${header} ${stage}/public/${folder})
  endforeach()
  if(ARG_PUBLIC)
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${stage}/public>)
  endif()
  target_include_directories(${target} PRIVATE ${stage}/private)
endfunction()

function(_korvanix_stage_header header folder)
  get_filename_component(parent ${folder}/${header} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${folder}/${header} SYMBOLIC)
endfunction()
