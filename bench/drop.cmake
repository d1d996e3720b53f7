zor_benchmark(bench_drop SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_drop.cpp LIBS zor_edit_service)
