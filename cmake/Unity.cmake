# Unity builds: each target's files are compiled in batches, so the headers
# they share (Qt's and the engine's) are parsed and instantiated once per
# batch instead of once per file. Most files are small, so this more than
# halves a cold build, which is what CI on a small machine pays for.
# ZOR_UNITY=OFF builds file by file (quicker when one file changes often).
option(ZOR_UNITY "Compile each target's files in batches (unity build)" ON)
set(ZOR_UNITY_BATCH_SIZE 16 CACHE STRING "Files per unity batch")

# Files compiled on their own: each has a file-scope name (in an anonymous
# namespace, static, or a file-wide using-directive) that another file of its
# target, or a shared test header, also brings in, so it cannot share a batch.
# By file name, so that a file keeps its place here when it moves to another
# folder. A file added later with a clashing name shows as a redefinition or
# an ambiguity error in the unity build: add one of the two here.
set(ZOR_UNITY_ALONE
  # app/libraries/database
  LibrarySchema.cpp
  # app/libraries/database/tests
  DMSymbolTest.cpp
  # app/libraries/dialogs/tests
  LayerAndBackgroundTest.cpp
  # app/libraries/settings
  CADInfo.cpp
  # app/libraries/update
  UrlInfo.cpp
  # app/libraries/update/tests
  FrmUpdateTest.cpp StagedUpdateTest.cpp UpdateDownloaderTest.cpp UpdateListTest.cpp
  # engine/control/objects
  ElementIntfStyle.cpp
  # engine/control/tests
  ControlExchangeTest.cpp ObjectKindsTest.cpp PropertiesIntfTest.cpp
  # engine/control/typelib/tests
  DispatchTest.cpp EventsTest.cpp
  # engine/control/vecdraft
  ControlTools.cpp Vecdraft.cpp VecdraftDocument.cpp
  # engine/editing/service
  ElementDragDropTemplet.cpp
  # engine/editing/service/tests
  ClipboardTest.cpp DeleteTest.cpp
  # engine/editing/tests
  CommandGroupTest.cpp EditCommandsTableTest.cpp
  # engine/exchange/dxf/tests
  DXFExportTest.cpp DXFReadTest.cpp
  # engine/exchange/files
  SaveFileStream.cpp
  # engine/exchange/tests
  PictureWritersTest.cpp
  # engine/model/document
  ConnectorCrossings.cpp ElementKinds.cpp
  # engine/model/grid
  GridSortKey.cpp
  # engine/model/math
  CADGeometryFunction.cpp
  # engine/model/styles
  LineStyleProperties.cpp StyleFactory.cpp
  # engine/model/tests
  CADMatrixTest.cpp CADTypesTest.cpp CADViewDataTest.cpp ConnectorCrossingsTest.cpp
  ConnectorEditTest.cpp CustomPropertiesTest.cpp DocumentDoorTest.cpp DocumentFileTest.cpp
  ElementIDIndexTest.cpp ElementKindsDocumentTest.cpp ElementKindsTest.cpp ElementRangeTest.cpp
  ElementTest.cpp ElementTreesTest.cpp GeometriesTest.cpp GridElementTest.cpp NearestPointTest.cpp
  OleContainerTest.cpp StylesTest.cpp VariantStreamTest.cpp
  # engine/tools/drawing
  TextTool.cpp
  # engine/tools/tests
  ShapeToolsTest.cpp
  # engine/view
  CADRuler.cpp
  # engine/view/render
  CADDrawGeometryVisits.cpp CADViewPort.cpp
  # engine/view/render/tests
  CADDrawGeometryImageTest.cpp CADViewPortTest.cpp DocumentRendererTest.cpp
  # engine/view/tests
  CADPageLayerTest.cpp CADViewImageTest.cpp CADViewPrintTest.cpp FontTextMeasurerTest.cpp
  PageLayerImageTest.cpp
  # platform/base/tests
  InlineVectorTest.cpp
  # platform/com/tests
  VariantConvertTest.cpp
  # platform/gdi/tests
  EmfCanvasTest.cpp PdfCanvasTest.cpp
  # platform/ole
  CompoundFileWriter.cpp
  # platform/ole/tests
  PackageTest.cpp
)

# Called once at the end of the top-level CMakeLists.txt, after every target
# has enrolled through zor_warnings().
function(zor_unity_all)
  if(NOT ZOR_UNITY)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY ZOR_PCH_TARGETS)
  list(FILTER targets EXCLUDE REGEX "^zor_pch_")
  foreach(target ${targets})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZOR_UNITY_BATCH_SIZE})
    # GCC takes every file after the first in a batch for a header, and a test
    # class (external linkage) derived from a fixture in an anonymous namespace
    # is then flagged; within one translation unit there is nothing to flag.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source ${sources})
      get_filename_component(name ${source} NAME)
      if(name IN_LIST ZOR_UNITY_ALONE)
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
        set_source_files_properties(${path} TARGET_DIRECTORY ${target}
          PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
