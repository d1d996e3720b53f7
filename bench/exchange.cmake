zor_benchmark(bench_exchange SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_exchange.cpp LIBS zor_exchange)
