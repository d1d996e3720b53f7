# The import run once in a process of its own, for its peak memory.
add_executable(bench_dxf_import_once ${CMAKE_CURRENT_SOURCE_DIR}/DXFImportOnce.cpp)
zor_warnings(bench_dxf_import_once)
target_link_libraries(bench_dxf_import_once PRIVATE zor_dxf zor_control Qt6::Widgets)

# The script that writes the 40 MB file the import figures are taken on. It
# lies beside the main checkout; a worktree finds that through git.
set(_zor_dxf_generator "${PROJECT_SOURCE_DIR}/../shared/bench-data/gen_dxf.py")
if(NOT EXISTS "${_zor_dxf_generator}")
  execute_process(COMMAND git rev-parse --path-format=absolute --git-common-dir
                  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE _zor_git_common
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(_zor_git_common AND EXISTS "${_zor_git_common}/../../shared/bench-data/gen_dxf.py")
    get_filename_component(_zor_dxf_generator "${_zor_git_common}/../../shared/bench-data/gen_dxf.py" ABSOLUTE)
  endif()
endif()
set(ZOR_DXF_GENERATOR "${_zor_dxf_generator}" CACHE FILEPATH
    "Script writing the large DXF file of the import benchmark")

zor_benchmark(bench_dxf SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_dxf.cpp LIBS zor_dxf zor_control)
add_dependencies(bench_dxf bench_dxf_import_once)
target_compile_definitions(bench_dxf PRIVATE
  ZOR_DXF_IMPORT_ONCE="$<TARGET_FILE:bench_dxf_import_once>"
  ZOR_DXF_GENERATOR="${ZOR_DXF_GENERATOR}")
