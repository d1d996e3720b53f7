zor_benchmark(bench_database_editor CONTROL SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_database_editor.cpp
  LIBS zor_libraries zor_starter)
# The control loads only from the program's own folder.
add_dependencies(bench_database_editor VecdraftControl)
target_compile_definitions(bench_database_editor PRIVATE ZOR_CONTROL_LIBRARY="$<TARGET_FILE_NAME:VecdraftControl>"
  ZOR_STARTER_NAMES="${PROJECT_SOURCE_DIR}/app/libraries/starter/StarterNames.tsv")
