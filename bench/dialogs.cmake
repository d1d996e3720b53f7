zor_benchmark(bench_dialogs SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_dialogs.cpp LIBS zor_libraries)
target_compile_definitions(bench_dialogs PRIVATE ZOR_LANGUAGE_DIR="${PROJECT_SOURCE_DIR}/app/Language")
