# One static library per subsystem folder. Sources are collected by glob so that adding a
# pass or writer part is adding a file; headers are included by path from the repository root.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  # Subfolders built into targets of their own (EXCLUDE, folders below this one).
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# A module opened on first use (Common/CommonFunction/ModuleLoader.h), built from the sources of one
# folder below this one and exporting its entry point alone. The library OPENED_BY is built after it,
# and its source OPENER_SOURCE learns where this build put the module (the define PATH_DEFINE), so
# every program and test of the build tree finds it.
function(velmora_module name)
  cmake_parse_arguments(ARG "" "FOLDER;OPENED_BY;OPENER_SOURCE;PATH_DEFINE" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp)
  add_library(${name} MODULE ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  add_dependencies(${ARG_OPENED_BY} ${name})
  set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_OPENER_SOURCE} APPEND PROPERTY COMPILE_DEFINITIONS
               ${ARG_PATH_DEFINE}="$<TARGET_FILE:${name}>")
endfunction()
