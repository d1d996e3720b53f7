zor_benchmark(bench_connectors SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_connectors.cpp LIBS zor_model)
