# Qt's moc runs again when the folder's list of files changes: under Ninja the autogen step otherwise misses
# a header that a re-glob brought in, and its class's meta-object code is never built. Removing the step's
# stamp while CMake re-runs (a re-glob always makes it re-run) makes the next build scan every header again.
function(peltra_moc_follows_sources target)
  string(JOIN "\n" listing ${ARGN})
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt)
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
    if(NOT previous STREQUAL listing)
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
  endif()
  file(WRITE ${list_file} "${listing}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/PeltraLayers.cmake)

# One static library per src/ folder: every .cpp in the folder goes in, so adding a file needs no edit here.
# DEPS names what the folder's code uses; a library of a folder above it in the layering stops the
# configuration. A library sees only its own folder and those of the libraries it links (each folder is
# published through a directory that holds just that folder), so an include that points up, or sideways,
# does not compile.
function(peltra_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT name IN_LIST PELTRA_FOLDERS)
    message(FATAL_ERROR "src/${name} has no place in the layering of cmake/PeltraLayers.cmake")
  endif()
  peltra_folders_below(${name} allowed)
  list(JOIN allowed ", " allowedText)
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^peltra_(.+)$" AND NOT CMAKE_MATCH_1 IN_LIST allowed)
      message(FATAL_ERROR "src/${name} may not use src/${CMAKE_MATCH_1}: it may use only ${allowedText}")
    endif()
  endforeach()
  set(view ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${view}/${name} SYMBOLIC)

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    # A folder whose first class is still to come passes its dependencies on.
    add_library(peltra_${name} INTERFACE)
    target_include_directories(peltra_${name} INTERFACE ${view})
    target_link_libraries(peltra_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(peltra_${name} STATIC ${sources})
  peltra_moc_follows_sources(peltra_${name} ${sources})
  target_include_directories(peltra_${name} PUBLIC ${view})
  target_link_libraries(peltra_${name} PUBLIC ${ARG_DEPS})
endfunction()

# One test executable per tests/ folder, its cases listed to CTest one by one. ENVIRONMENT adds variables
# to the ones every case gets.
function(peltra_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(peltra_${name}_tests ${sources})
  peltra_moc_follows_sources(peltra_${name}_tests ${sources})
  target_link_libraries(peltra_${name}_tests PRIVATE ${ARG_DEPS} peltra_test_support)
  # A suite whose code uses the model waits for the project store's worker after each test, before the test's
  # folders go (tests/model/SettleStores.cpp; the model's own suite has it among its files).
  set(uses_model FALSE)
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^peltra_(.+)$" AND CMAKE_MATCH_1 IN_LIST PELTRA_FOLDERS)
      set(folder ${CMAKE_MATCH_1})
      peltra_folders_below(${folder} below)
      if(folder STREQUAL "model" OR "model" IN_LIST below)
        set(uses_model TRUE)
      endif()
    endif()
  endforeach()
  if(uses_model AND NOT name STREQUAL "model")
    target_sources(peltra_${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/model/SettleStores.cpp)
  endif()
  add_dependencies(peltra_${name}_tests peltra_artwork)
  # Every suite prints Qt strings readably in failure messages.
  target_compile_options(peltra_${name}_tests PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
  gtest_discover_tests(peltra_${name}_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_LIST peltra_${name}_cases)
  # gtest_discover_tests hands its PROPERTIES on as one flat list, which splits a list-valued ENVIRONMENT
  # into stray properties (and everything after it is lost). CTest reads this file after the discovered
  # cases, so the properties are set there with the list kept whole. The time-out only catches a hung case:
  # the longest (a child killed in the middle of page operations, again and again) take a minute alone and
  # several times that on a loaded or two-core machine under the sanitizers.
  set(environment "QT_QPA_PLATFORM=offscreen"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0" ${ARG_ENVIRONMENT})
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/peltra_${name}_properties.cmake)
  file(WRITE ${properties_file}
    "if(peltra_${name}_cases)\n"
    "  set_tests_properties(\${peltra_${name}_cases} PROPERTIES ENVIRONMENT [==[${environment}]==] TIMEOUT 300)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()
