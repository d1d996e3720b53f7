# The library panes of the drawing program over a generated library: a class's
# thumbnails, search keystrokes, and the start of a symbol drag.
zor_benchmark(bench_library_panes CONTROL SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_library_panes.cpp
  LIBS zor_draw_variant zor_starter)
target_compile_definitions(bench_library_panes PRIVATE
  ZOR_STARTER_NAMES="${PROJECT_SOURCE_DIR}/app/libraries/starter/StarterNames.tsv")
