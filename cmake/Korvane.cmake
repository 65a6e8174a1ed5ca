# Helpers shared by every folder's CMakeLists.txt.

# Adds every direct subfolder of DIR that has a CMakeLists.txt, so a new tool, test suite or
# benchmark only needs its own folder.
function(kv_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_SOURCE_DIR}/${dir}/*")
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# kv_add_test(NAME LABEL label SOURCES ... [LIBS ...])
# One GoogleTest program; every test case in it becomes a CTest test carrying LABEL.
# Tests find the third-party material through KV_TESTDATA_DIR and their own fixtures through
# KV_FIXTURE_DIR (the suite's folder). Every suite links kv_test_support (Tests/Support: scratch folder,
# log capture, running a built program).
function(kv_add_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE kv_test_support kv_game kv_engine GTest::gtest GTest::gmock kv_test_main ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    KV_TESTDATA_DIR="${KV_TESTDATA_DIR}"
    KV_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    KV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()
