zor_benchmark(bench_language SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_language.cpp LIBS zor_libraries)
target_compile_definitions(bench_language PRIVATE ZOR_LANGUAGE_DIR="${PROJECT_SOURCE_DIR}/app/Language")
