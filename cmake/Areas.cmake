# The widget-free files (cmake/WidgetFree.txt), as absolute paths.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/WidgetFree.txt _corvanta_wf_lines REGEX "^[^#]")
set(CORVANTA_WIDGET_FREE_FILES)
foreach(stem IN LISTS _corvanta_wf_lines)
  string(STRIP "${stem}" stem)
  file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${stem}.cpp ${CMAKE_SOURCE_DIR}/src/${stem}.h)
  list(APPEND CORVANTA_WIDGET_FREE_FILES ${s})
endforeach()

# One static library per area of the console. Sources are picked up from the
# area's folder so that adding a file needs no edit here. A WIDGET_FREE
# library takes the folders' widget-free files and builds against Qt's Core
# and Network only; any other library takes the rest of its folders.
function(corvanta_area name)
  cmake_parse_arguments(A "WIDGET_FREE" "" "DIRS;LINKS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS A_DIRS)
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${d}/*.cpp ${CMAKE_SOURCE_DIR}/src/${d}/*.h)
    list(APPEND srcs ${s})
  endforeach()
  set(picked)
  foreach(f IN LISTS srcs)
    list(FIND CORVANTA_WIDGET_FREE_FILES ${f} at)
    if((A_WIDGET_FREE AND at GREATER -1) OR (NOT A_WIDGET_FREE AND at EQUAL -1))
      list(APPEND picked ${f})
    endif()
  endforeach()
  if(A_WIDGET_FREE)
    foreach(d IN LISTS A_DIRS)
      file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${d}/*/*.h)
      foreach(f IN LISTS s)
        list(FIND CORVANTA_WIDGET_FREE_FILES ${f} at)
        if(at GREATER -1)
          list(APPEND picked ${f})
        endif()
      endforeach()
    endforeach()
  endif()
  add_library(${name} STATIC ${picked})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  if(A_WIDGET_FREE)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Network ${A_LINKS})
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network ${A_LINKS})
  endif()
endfunction()

# One test program per folder of tests/, linked with the console's libraries.
# LEAK_CHECK runs its tests with LeakSanitizer on (in the sanitizer build),
# whatever ASAN_OPTIONS the caller of ctest sets. Every test of the sanitizer
# build reads tests/lsan.supp (leaks of the system's libraries), so a run
# with leak checks on (the sanitizers' default) reports only our own.
function(corvanta_test_area name)
  cmake_parse_arguments(A "LEAK_CHECK" "" "LINKS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE corvanta_testsupport ${A_LINKS} GTest::gtest GTest::gmock)
  set(env)
  if(CORVANTA_SANITIZE)
    # One variable, since the discovered tests take no list here: LeakSanitizer
    # reads LSAN_OPTIONS after ASAN_OPTIONS, so its detect_leaks wins.
    set(lsan "suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
    if(A_LEAK_CHECK)
      string(APPEND lsan ":detect_leaks=1")
    endif()
    set(env ENVIRONMENT "LSAN_OPTIONS=${lsan}")
  endif()
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ${env})
endfunction()
