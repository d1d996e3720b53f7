# Precompiled headers for the test programs: GoogleTest, the standard and Qt
# headers that every test file includes are parsed once per kind of test
# program, not once per file. (The libraries' files include far less, and a
# large precompiled header made them slower, so they take none.)
# GCC takes a precompiled header only where the position-independence matches
# and every macro it was made with is defined, so each kind has its own
# provider; CMake adds -Winvalid-pch, so with ZOR_WERROR a provider that no
# longer fits stops the build instead of silently slowing it.

set(ZOR_PCH_STANDARD <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string>
  <string_view> <utility> <vector>)
set(ZOR_PCH_QT <QtCore/QByteArray> <QtCore/QList> <QtCore/QString> <QtGui/QColor> <QtGui/QImage>
  <QtGui/QPainter>)
set(ZOR_PCH_GTEST <gtest/gtest.h>)

# Targets registered by zor_warnings(); the test programs among them get their headers once all are linked.
define_property(GLOBAL PROPERTY ZOR_PCH_TARGETS BRIEF_DOCS "targets that take precompiled headers"
  FULL_DOCS "Filled by zor_warnings(); read by zor_precompile_all().")

function(zor_pch_provider name pic)
  cmake_parse_arguments(PP "" "" "HEADERS;LIBS" ${ARGN})
  set(source ${PROJECT_BINARY_DIR}/zor_pch_empty.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "")
  endif()
  add_library(${name} OBJECT ${source})
  # The same flags as its users: -Wpedantic, for one, changes the predefined macros.
  zor_warnings(${name})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ${pic} UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE ${PP_LIBS})
  target_precompile_headers(${name} PRIVATE ${PP_HEADERS})
endfunction()

# Whether `target` links Qt's GUI module, directly or through other targets.
function(zor_links_qt_gui out target)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    # By name: Qt's imported targets are seen only in the folders that find them.
    if(item MATCHES "^Qt6::(Gui|Widgets|PrintSupport)$")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(imported ${item} IMPORTED)
    get_target_property(type ${item} TYPE)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${item} LINK_LIBRARIES)
      if(links)
        list(APPEND todo ${links})
      endif()
    endif()
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND todo ${links})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Called once at the end of the top-level CMakeLists.txt.
function(zor_precompile_all)
  # Qt asks its users for position-independent code.
  zor_pch_provider(zor_pch_qt_test ON HEADERS ${ZOR_PCH_STANDARD} ${ZOR_PCH_QT} ${ZOR_PCH_GTEST}
    LIBS Qt6::Gui GTest::gtest)
  zor_pch_provider(zor_pch_test OFF HEADERS ${ZOR_PCH_STANDARD} ${ZOR_PCH_GTEST} LIBS GTest::gtest)
  get_property(targets GLOBAL PROPERTY ZOR_PCH_TARGETS)
  list(FILTER targets EXCLUDE REGEX "^zor_pch_")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT type STREQUAL "EXECUTABLE" OR NOT links MATCHES "GTest::")
      continue()
    endif()
    zor_links_qt_gui(qt ${target})
    if(qt)
      target_precompile_headers(${target} REUSE_FROM zor_pch_qt_test)
    else()
      target_precompile_headers(${target} REUSE_FROM zor_pch_test)
    endif()
    # GCC 12 loses through a precompiled header that the standard library's
    # headers are system headers, and then warns falsely on std::string's
    # inlined copies (tests build strings with + in every other file). The
    # tests run under AddressSanitizer, which finds a real overrun in them.
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-restrict)
  endforeach()
endfunction()
