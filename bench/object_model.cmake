zor_benchmark(bench_object_model SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_object_model.cpp LIBS zor_control)
