# The capture (PdfCapture/) and the analysis (Analysis/) sit side by side: neither includes the other;
# the page read that needs both is composed above them in Pipeline/. Run at configure time and, as
# the "layering_check" test, with `cmake -DVELMORA_SOURCE_DIR=... -P cmake/CheckLayering.cmake`.
if(NOT VELMORA_SOURCE_DIR)
  set(VELMORA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
endif()

function(velmora_forbid_includes folder forbidden)
  file(GLOB_RECURSE files ${VELMORA_SOURCE_DIR}/${folder}/*.h ${VELMORA_SOURCE_DIR}/${folder}/*.cpp
       ${VELMORA_SOURCE_DIR}/${folder}/*.c)
  set(found)
  foreach(f ${files})
    file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${forbidden}/")
    if(hits)
      file(RELATIVE_PATH rel ${VELMORA_SOURCE_DIR} ${f})
      list(APPEND found "${rel}: ${hits}")
    endif()
  endforeach()
  if(found)
    list(JOIN found "\n  " lines)
    message(FATAL_ERROR "${folder}/ must not include ${forbidden}/ headers:\n  ${lines}")
  endif()
endfunction()

velmora_forbid_includes(PdfCapture Analysis)
velmora_forbid_includes(Analysis PdfCapture)
velmora_forbid_includes(PdfCapture Pipeline)
velmora_forbid_includes(Analysis Pipeline)

# Link dependencies say the same (only when configuring the build, where the targets exist).
if(CMAKE_PROJECT_NAME AND TARGET velmora_capture AND TARGET velmora_analysis)
  foreach(pair "velmora_capture;velmora_analysis" "velmora_analysis;velmora_capture"
               "velmora_capture;velmora_pipeline" "velmora_analysis;velmora_pipeline")
    list(GET pair 0 from)
    list(GET pair 1 to)
    get_target_property(libs ${from} LINK_LIBRARIES)
    get_target_property(ilibs ${from} INTERFACE_LINK_LIBRARIES)
    if(${to} IN_LIST libs OR ${to} IN_LIST ilibs)
      message(FATAL_ERROR "${from} must not link ${to}")
    endif()
  endforeach()
endif()
