# One static library per area of the console. Sources are picked up from the
# area's folder so that adding a file needs no edit here.
function(corvanta_area name)
  cmake_parse_arguments(A "" "" "DIRS;LINKS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS A_DIRS)
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${d}/*.cpp ${CMAKE_SOURCE_DIR}/src/${d}/*.h)
    list(APPEND srcs ${s})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network ${A_LINKS})
endfunction()

# One test program per folder of tests/, linked with the console's libraries.
# LEAK_CHECK runs its tests with LeakSanitizer on (in the sanitizer build),
# whatever ASAN_OPTIONS the caller of ctest sets.
function(corvanta_test_area name)
  cmake_parse_arguments(A "LEAK_CHECK" "" "LINKS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE corvanta_testsupport ${A_LINKS} GTest::gtest GTest::gmock)
  set(env)
  if(A_LEAK_CHECK AND CORVANTA_SANITIZE)
    set(env ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
  endif()
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ${env})
endfunction()
