zor_benchmark(bench_starter_library SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_starter_library.cpp LIBS zor_starter)
target_compile_definitions(bench_starter_library PRIVATE
  ZOR_STARTER_NAMES="${PROJECT_SOURCE_DIR}/app/libraries/starter/StarterNames.tsv")
