include(GoogleTest)

# The headers beside the sources join the target, so that moc sees every
# Q_OBJECT header even when a folder's sources are gathered by a glob.
function(vrk_with_headers out)
  set(all)
  foreach(src IN LISTS ARGN)
    list(APPEND all "${src}")
    get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX REPLACE "\\.cpp$" ".h" header "${abs}")
    if(NOT header STREQUAL abs AND EXISTS "${header}")
      list(APPEND all "${header}")
    endif()
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# vrk_add_library(<name> SOURCES <files...> [PUBLIC_DEPS <targets...>]
#                 [PRIVATE_DEPS <targets...>] [WIDGETS | GUI])
# One shared library per source folder: a program and the Melwick library then
# share one copy of every layer and of the services a host installs in it. The
# repository root is the include root, so headers are included as
# "platform/text/Cp932.h" everywhere. WIDGETS marks a library that shows
# windows; GUI one that draws (pages, fonts) without windows, which a test
# checks loads neither Qt Widgets nor Qt PrintSupport; every other one is
# headless, and a test checks that it loads neither Qt Widgets nor Qt Gui.
# Qt's large headers are precompiled per target.
function(vrk_add_library name)
  cmake_parse_arguments(ARG "WIDGETS;GUI" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  vrk_with_headers(sources ${ARG_SOURCES})
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vrk_precompile_qt(${name} ${ARG_WIDGETS})
  if(ARG_GUI)
    set_property(GLOBAL APPEND PROPERTY VRK_GUI_TARGETS ${name})
  elseif(NOT ARG_WIDGETS)
    vrk_headless(${name})
  endif()
endfunction()

# vrk_headless(<targets...>)
# Adds libraries or programs to those that must run without Qt Widgets and
# Qt Gui.
function(vrk_headless)
  set_property(GLOBAL APPEND PROPERTY VRK_HEADLESS_TARGETS ${ARGN})
endfunction()

function(vrk_precompile_qt name)
  set(headers <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QVariant>)
  if(ARGN)
    list(APPEND headers <QWidget> <QDialog> <QAbstractItemModel>)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# vrk_add_test(<name> SOURCES <files...> DEPS <targets...> [WIDGETS])
# A test binary links GoogleTest and the shared fixtures and is registered with
# CTest test by test; every test runs on the offscreen platform.
function(vrk_add_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  if(ARG_WIDGETS)
    set(test_main vrk_test_main_widgets)
  else()
    set(test_main vrk_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vrk_test_support ${test_main} GTest::gtest GTest::gmock)
  vrk_precompile_qt(${name} ${ARG_WIDGETS})
  target_precompile_headers(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8"
    DISCOVERY_TIMEOUT 60)
endfunction()

# vrk_add_object_library(<name> SOURCES <files...> [PUBLIC_DEPS ...] [PRIVATE_DEPS ...] [WIDGETS])
# The code of a deliverable that is one shared library (Melwick) is compiled as
# object libraries, one per folder, which the deliverable's target links.
function(vrk_add_object_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  vrk_with_headers(sources ${ARG_SOURCES})
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vrk_precompile_qt(${name} ${ARG_WIDGETS})
endfunction()
