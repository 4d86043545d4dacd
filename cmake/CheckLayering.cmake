# Which folder may include which: every source folder lists the folders whose headers it may include,
# and anything else fails the check (a folder that is not listed may include nothing of the tree). An
# include names a folder by its first path component ("PdfCapture/MuInterface.h"); includes of one's
# own folder and of system headers (<mupdf/...>, <QtCore/...>) are always allowed. The tests
# (tests/) are not checked: they may reach anything they test.
#
# Run at configure time and, as the "layering_check" test, with
# `cmake -DVELMORA_SOURCE_DIR=... -P cmake/CheckLayering.cmake`.
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST), also when run as a script
if(NOT VELMORA_SOURCE_DIR)
  set(VELMORA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
endif()

# The writers build on the writer core alone.
set(velmora_writer_deps Common Platform Writers)
set(velmora_writers TextLib DocxLib DocxLibOld PptxLib XlsxLib RtfLib RtfLibOld EpubLib PagesLib NumbersLib
    KeynoteLib)

set(velmora_allow_Common "")
set(velmora_allow_Platform Common)
# The capture and the analysis sit side by side: neither includes the other.
set(velmora_allow_PdfCapture Common Platform)
set(velmora_allow_Analysis Common Platform)
# The page read composed above both.
set(velmora_allow_Pipeline Common Platform PdfCapture Analysis)
set(velmora_allow_Writers Common Platform)
foreach(writer ${velmora_writers})
  set(velmora_allow_${writer} ${velmora_writer_deps})
endforeach()
# The legacy writers lay out OCR pages with the parts of the writer they descend from.
list(APPEND velmora_allow_DocxLibOld DocxLib TextLib)
list(APPEND velmora_allow_RtfLibOld RtfLib)
# The driver runs the page read, asks the capture to stop a canceled page, and makes every writer.
set(velmora_allow_Driver Common Platform PdfCapture Pipeline Writers ${velmora_writers})
# The desktop reads pages through the page read, edits grids with the analysis and converts with the
# driver; the writers' option structs are its choices. Not the capture layer.
set(velmora_allow_DesktopApp Common Platform Analysis Pipeline Driver Writers ${velmora_writers})
set(velmora_allow_tools Common Platform PdfCapture Analysis Pipeline Driver Writers ${velmora_writers})
# The micro-benchmarks build their pages with the tests' page builder.
set(velmora_allow_bench Common Platform Analysis Writers ${velmora_writers} analysis)
set(velmora_checked_folders Common Platform PdfCapture Analysis Pipeline Writers ${velmora_writers} Driver
    DesktopApp tools bench)
# Single headers allowed across a line, with the reason. The page preview draws pages with the
# engine's guarded render steps; the rest of the capture layer stays out of the desktop.
set(velmora_allow_files
    "DesktopApp:PdfCapture/Render/RenderEngine.h"
    "DesktopApp:PdfCapture/Capture/MuTry.h")

# Top-level folders of the tree: an include whose first component names one is checked even in
# angle brackets.
file(GLOB velmora_top_entries RELATIVE ${VELMORA_SOURCE_DIR} ${VELMORA_SOURCE_DIR}/*)
set(velmora_top_folders)
foreach(entry ${velmora_top_entries})
  if(IS_DIRECTORY ${VELMORA_SOURCE_DIR}/${entry})
    list(APPEND velmora_top_folders ${entry})
  endif()
endforeach()

set(velmora_layering_errors)

# Every folder with sources must have a rule: a new folder is denied until it is listed.
foreach(entry ${velmora_top_folders})
  if(entry MATCHES "^(tests|build.*|cmake|scripts|Resource|\\..*)$" OR entry IN_LIST velmora_checked_folders)
    continue()
  endif()
  file(GLOB_RECURSE unlisted ${VELMORA_SOURCE_DIR}/${entry}/*.h ${VELMORA_SOURCE_DIR}/${entry}/*.cpp
       ${VELMORA_SOURCE_DIR}/${entry}/*.c)
  if(unlisted)
    list(APPEND velmora_layering_errors "${entry}/ has sources but no include rule in cmake/CheckLayering.cmake")
  endif()
endforeach()

foreach(folder ${velmora_checked_folders})
  if(NOT IS_DIRECTORY ${VELMORA_SOURCE_DIR}/${folder})
    continue()
  endif()
  set(allowed ${folder} ${velmora_allow_${folder}})
  file(GLOB_RECURSE files ${VELMORA_SOURCE_DIR}/${folder}/*.h ${VELMORA_SOURCE_DIR}/${folder}/*.cpp
       ${VELMORA_SOURCE_DIR}/${folder}/*.c)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">/]+/")
    file(RELATIVE_PATH rel ${VELMORA_SOURCE_DIR} ${f})
    foreach(line ${lines})
      string(REGEX MATCH "[\"<]([^\">]+)[\">]" _ "${line}")
      set(path ${CMAKE_MATCH_1})
      string(REGEX MATCH "^[^/]+" first "${path}")
      if(line MATCHES "<" AND NOT first IN_LIST velmora_top_folders)
        continue()  # a system header
      endif()
      if(first IN_LIST allowed OR "${folder}:${path}" IN_LIST velmora_allow_files)
        continue()
      endif()
      list(APPEND velmora_layering_errors "${rel}: ${folder}/ may not include ${path}")
    endforeach()
  endforeach()
endforeach()

if(velmora_layering_errors)
  list(JOIN velmora_layering_errors "\n  " lines)
  message(FATAL_ERROR "Include layering broken:\n  ${lines}")
endif()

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
