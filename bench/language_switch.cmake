zor_benchmark(bench_language_switch CONTROL SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_language_switch.cpp LIBS zor_libraries)
# The control loads only from the program's own folder; the symbols come from the starter library.
add_dependencies(bench_language_switch VecdraftControl zor_starter_data)
target_compile_definitions(bench_language_switch PRIVATE ZOR_CONTROL_LIBRARY="$<TARGET_FILE_NAME:VecdraftControl>"
  ZOR_LANGUAGE_DIR="${PROJECT_SOURCE_DIR}/app/Language" ZOR_STARTER_DATA="${PROJECT_BINARY_DIR}/app/Pristine")
