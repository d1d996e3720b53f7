# The library panes of the drawing program over a generated library: a class's
# thumbnails, search keystrokes, and the start of a symbol drag.
zor_benchmark(bench_library_panes SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_library_panes.cpp
  LIBS zor_draw_variant zor_starter)
add_custom_command(TARGET bench_library_panes POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:VecdraftControl> $<TARGET_FILE_DIR:bench_library_panes>
  VERBATIM)
target_compile_definitions(bench_library_panes PRIVATE
  ZOR_STARTER_NAMES="${CMAKE_SOURCE_DIR}/app/libraries/starter/StarterNames.tsv")
