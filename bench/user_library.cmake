# The user library of the drawing program: a folder of 500 entries listed with
# their thumbnails, and a broadcast rebuilding three programs' trees.
zor_benchmark(bench_user_library CONTROL SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_user_library.cpp
  LIBS zor_draw_variant zor_starter)
target_compile_definitions(bench_user_library PRIVATE
  ZOR_STARTER_NAMES="${PROJECT_SOURCE_DIR}/app/libraries/starter/StarterNames.tsv")
