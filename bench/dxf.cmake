# The import run once in a process of its own, for its peak memory.
add_executable(bench_dxf_import_once ${CMAKE_CURRENT_SOURCE_DIR}/DXFImportOnce.cpp)
zor_warnings(bench_dxf_import_once)
target_link_libraries(bench_dxf_import_once PRIVATE zor_dxf zor_control Qt6::Widgets)

# The script that writes the 40 MB file the import figures are taken on.
set(ZOR_DXF_GENERATOR "${PROJECT_SOURCE_DIR}/../shared/bench-data/gen_dxf.py" CACHE FILEPATH
    "Script writing the large DXF file of the import benchmark")

zor_benchmark(bench_dxf SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_dxf.cpp LIBS zor_dxf zor_control)
add_dependencies(bench_dxf bench_dxf_import_once)
target_compile_definitions(bench_dxf PRIVATE
  ZOR_DXF_IMPORT_ONCE="$<TARGET_FILE:bench_dxf_import_once>"
  ZOR_DXF_GENERATOR="${ZOR_DXF_GENERATOR}")
