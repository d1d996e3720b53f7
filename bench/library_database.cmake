zor_benchmark(bench_library_database CONTROL SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_library_database.cpp LIBS zor_libraries)
# The control loads only from the program's own folder.
add_dependencies(bench_library_database VecdraftControl)
target_compile_definitions(bench_library_database PRIVATE ZOR_CONTROL_LIBRARY="$<TARGET_FILE_NAME:VecdraftControl>")
