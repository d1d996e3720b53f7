# How long the backup's slices and an auto-save tick hold up the event loop.
zor_benchmark(bench_backup SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_backup.cpp LIBS zor_draw_variant zor_control)
add_custom_command(TARGET bench_backup POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:VecdraftControl> $<TARGET_FILE_DIR:bench_backup>
  VERBATIM)
