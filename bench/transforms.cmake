zor_benchmark(bench_transforms SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_transforms.cpp LIBS zor_model)
