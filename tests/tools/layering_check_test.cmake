# The include layering check on small trees, each with one include planted: a denied one must fail
# the check and name the folder, an allowed one must pass.
# cmake -DVELMORA_SOURCE_DIR=<repo> -DSCRATCH_DIR=<empty folder> -P layering_check_test.cmake
set(check ${VELMORA_SOURCE_DIR}/cmake/CheckLayering.cmake)
set(failures 0)

# One tree per case: folder/Planted.cpp holding the include line.
function(layering_case name folder include expect)
  set(tree ${SCRATCH_DIR}/${name})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${folder}/Planted.cpp "#include ${include}\n")
  # The tree's folders are present, as in the repository.
  foreach(top Common Platform PdfCapture Analysis Pipeline Writers DocxLib PptxLib Driver DesktopApp)
    file(MAKE_DIRECTORY ${tree}/${top})
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DVELMORA_SOURCE_DIR=${tree} -P ${check}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect STREQUAL "deny")
    if(rc EQUAL 0 OR NOT err MATCHES "${folder}/")
      message(SEND_ERROR "${name}: ${include} in ${folder}/ was not denied (${rc}):\n${err}")
    endif()
  elseif(NOT rc EQUAL 0)
    message(SEND_ERROR "${name}: ${include} in ${folder}/ was denied:\n${err}")
  endif()
  file(REMOVE_RECURSE ${tree})
endfunction()

layering_case(DesktopReader DesktopApp "\"PdfCapture/MuInterface.h\"" deny)
layering_case(DesktopCapture DesktopApp "<PdfCapture/Capture/PageCapture.h>" deny)
layering_case(WriterOfWriter PptxLib "\"DocxLib/DocxGenerate/DocxWriter.h\"" deny)
layering_case(WriterOfPipeline Writers "\"Pipeline/PageReader.h\"" deny)
layering_case(CaptureOfAnalysis PdfCapture "\"Analysis/Measure.h\"" deny)
layering_case(AnalysisOfCapture Analysis "\"PdfCapture/MuInterface.h\"" deny)
layering_case(CommonOfPlatform Common "\"Platform/TempDir.h\"" deny)
layering_case(UnlistedFolder Newcomer "\"Common/BaseData/BaseData.h\"" deny)
layering_case(DesktopPageRead DesktopApp "\"Pipeline/PageReader.h\"" allow)
layering_case(DesktopPreviewRender DesktopApp "\"PdfCapture/Render/RenderEngine.h\"" allow)
layering_case(WriterOnCore PptxLib "\"Writers/Xml/XmlWriter.h\"" allow)
layering_case(LegacyWordWriter DocxLibOld "\"DocxLib/DocxGenerate/DocxWriter.h\"" allow)
layering_case(SystemHeader Writers "<mupdf/fitz.h>" allow)
