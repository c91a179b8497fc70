include(GoogleTest)

# Every program and library finds the libraries it links through a path
# relative to itself ("$ORIGIN/lib" beside the programs), so the working
# program folder made from the build's image runs on its own copies, and goes
# on running when the build is gone.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Unity builds: the sources of a library or test program are compiled a batch
# at a time, each batch one compiler run that includes its sources one after
# the other. A compile on its own spends as much on starting, mapping the
# precompiled Qt header and reading our headers as on its source, so batches
# cut a cold build's work to a fraction; a change to one source recompiles its
# batch. The sources of one target therefore give their internal helpers
# (anonymous namespaces, static functions) names of their own; a source that
# cannot share a batch is listed in cmake/unity-apart.txt or given the source
# property SKIP_UNITY_BUILD_INCLUSION, and one with compile settings of its
# own is compiled apart as well.
# VRK_UNITY_BUILD=OFF compiles every source on its own, which checks that each
# includes what it uses.
#
# The batches are made here rather than by CMake's UNITY_BUILD because CMake's
# include each source by its absolute path, which would keep the compiler cache
# from serving one checkout's batches to another; ours include them by their
# path from the repository root, which is on every target's include path.
option(VRK_UNITY_BUILD "Compile each target's sources in batches (unity build)" ON)
set(VRK_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
# Sources whose internal helpers share a name with another source of their
# target, by their path from the repository root.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/unity-apart.txt" VRK_UNITY_APART REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/unity-apart.txt")

# vrk_unity(<target>)
# Batches the target's sources once its folder has set their properties.
function(vrk_unity name)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL vrk_unity_batches [[${name}]])")
endfunction()

function(vrk_unity_batches name)
  get_target_property(sources ${name} SOURCES)
  vrk_moc_if_needed(${name} ${sources})
  if(NOT VRK_UNITY_BUILD)
    return()
  endif()
  set(batch)
  set(members)
  set(index 0)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${abs}")
    if(rel MATCHES "^\\.\\." OR rel IN_LIST VRK_UNITY_APART)
      continue()
    endif()
    set(apart FALSE)
    foreach(property SKIP_UNITY_BUILD_INCLUSION GENERATED COMPILE_DEFINITIONS COMPILE_OPTIONS
                     INCLUDE_DIRECTORIES COMPILE_FLAGS)
      get_source_file_property(value "${abs}" ${property})
      if(value)
        set(apart TRUE)
      endif()
    endforeach()
    if(apart)
      continue()
    endif()
    string(APPEND batch "#include \"${rel}\"\n")
    list(APPEND members "${abs}")
    list(LENGTH members count)
    if(count EQUAL VRK_UNITY_BATCH_SIZE)
      vrk_unity_write(${name} ${index} "${batch}" ${members})
      math(EXPR index "${index} + 1")
      set(batch)
      set(members)
    endif()
  endforeach()
  vrk_unity_write(${name} ${index} "${batch}" ${members})
endfunction()

# A target none of whose files declares a meta-object is built without moc,
# which would otherwise compile an empty file for it.
function(vrk_moc_if_needed name)
  foreach(src IN LISTS ARGN)
    get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(EXISTS "${abs}")
      file(STRINGS "${abs}" found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA" LIMIT_COUNT 1)
      if(found)
        return()
      endif()
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# One batch: a source alone is compiled as it is.
function(vrk_unity_write name index content)
  list(LENGTH ARGN count)
  if(count LESS 2)
    return()
  endif()
  set(unity "${CMAKE_CURRENT_BINARY_DIR}/${name}_unity/unity_${index}.cpp")
  file(CONFIGURE OUTPUT "${unity}" CONTENT "${content}" @ONLY)
  target_sources(${name} PRIVATE "${unity}")
  set_source_files_properties(${ARGN} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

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
# Qt's large headers come precompiled (vrk_precompile_qt).
function(vrk_add_library name)
  cmake_parse_arguments(ARG "WIDGETS;GUI" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  vrk_with_headers(sources ${ARG_SOURCES})
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vrk_pch_kind(kind "" "${ARG_WIDGETS}")
  vrk_precompile_qt(${name} ${kind})
  vrk_unity(${name})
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

# vrk_precompile_qt(<target> <kind>)
# Qt's large headers are precompiled once for each kind of target (core,
# widgets, test_core, test_widgets) and every target of that kind includes that
# one copy. Building such a header costs as much as twenty ordinary sources and
# writes some 150 MB, so one per target made up a sixth of a cold build; what a
# compile saves by it is the same whichever target built it. The kind's owner is
# an object library of one empty source, made on first use with the same
# compiler settings as its users.
function(vrk_precompile_qt name kind)
  set(owner vrk_pch_${kind})
  if(NOT TARGET ${owner})
    set(headers <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QVariant>)
    set(qt Qt6::Core)
    if(kind MATCHES "widgets$")
      list(APPEND headers <QWidget> <QDialog> <QAbstractItemModel>)
      set(qt Qt6::Widgets)
    endif()
    if(kind MATCHES "^test_")
      # By its include path, not its absolute one, so that the compiler cache
      # serves the header to every checkout alike.
      list(APPEND headers <gtest/gtest.h> <QtPrinters.h>)
      list(APPEND qt GTest::gtest)
    endif()
    set(anchor "${PROJECT_BINARY_DIR}/vrk_pch/${kind}.cpp")
    file(CONFIGURE OUTPUT "${anchor}" CONTENT "// The precompiled header's owner has no code of its own.\n")
    add_library(${owner} OBJECT "${anchor}")
    set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${owner} PRIVATE ${qt})
    if(kind MATCHES "^test_")
      target_include_directories(${owner} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
    endif()
    target_precompile_headers(${owner} PRIVATE ${headers})
  endif()
  target_precompile_headers(${name} REUSE_FROM ${owner})
endfunction()

# The kind of precompiled header for a target: its prefix, and whether it shows
# windows.
function(vrk_pch_kind out prefix widgets)
  if(widgets)
    set(${out} ${prefix}widgets PARENT_SCOPE)
  else()
    set(${out} ${prefix}core PARENT_SCOPE)
  endif()
endfunction()

# vrk_add_test(<name> SOURCES <files...> DEPS <targets...> [WIDGETS | GUI])
# A test binary links GoogleTest and the shared fixtures and is registered with
# CTest test by test; every test runs on the offscreen platform. A GUI test
# draws without windows, as the page libraries do, and is checked like them
# to load neither Qt Widgets nor Qt PrintSupport.
function(vrk_add_test name)
  cmake_parse_arguments(ARG "WIDGETS;GUI" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  if(ARG_WIDGETS)
    set(test_main vrk_test_main_widgets vrk_test_modal_messages)
  elseif(ARG_GUI)
    set(test_main vrk_test_main_gui)
    set_property(GLOBAL APPEND PROPERTY VRK_GUI_TARGETS ${name})
  else()
    set(test_main vrk_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vrk_test_support ${test_main} GTest::gtest GTest::gmock)
  vrk_pch_kind(kind test_ "${ARG_WIDGETS}")
  vrk_precompile_qt(${name} ${kind})
  vrk_unity(${name})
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
  vrk_pch_kind(kind "" "${ARG_WIDGETS}")
  vrk_precompile_qt(${name} ${kind})
  vrk_unity(${name})
endfunction()
