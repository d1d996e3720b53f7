# How long the backup's slices and an auto-save tick hold up the event loop.
zor_benchmark(bench_backup CONTROL SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_backup.cpp LIBS zor_draw_variant zor_control)
