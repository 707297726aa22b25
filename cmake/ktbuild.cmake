# Common flags and the helpers every module uses to declare its tests.

add_compile_options(-Wall -Wextra)
if(WIN32)
  add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601)
  # Shipped binaries carry their runtime: no libstdc++/winpthread DLLs beside them.
  add_link_options(-static -static-libgcc -static-libstdc++)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(KT_ARCH win32)
  else()
    set(KT_ARCH win64)
  endif()
else()
  set(KT_ARCH native)
endif()

# The native tree again with AddressSanitizer and UndefinedBehaviorSanitizer: any report ends
# the test program with a failure. Qt's own exit-time leaks are listed in lsan.supp.
option(KT_SANITIZE "Build with -fsanitize=address,undefined (native only)" OFF)
set(KT_TEST_ENVIRONMENT "KELOTAVI_STAT_HOST=127.0.0.1:9")
if(KT_SANITIZE)
  if(WIN32)
    message(FATAL_ERROR "KT_SANITIZE is for the native tree")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  list(APPEND KT_TEST_ENVIRONMENT
       "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
       "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
       "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
endif()

# kt_add_tests(<dir> LIBS <libs...> [DEFINES <defs...>])
# Every <dir>/tst_*.cpp becomes one GoogleTest program and one CTest entry (one Wine
# start per program, not per case). Every <dir>/helper_*.cpp becomes a plain program
# that tests may start; tests find it beside themselves.
function(kt_add_tests dir)
  cmake_parse_arguments(T "" "" "LIBS;DEFINES;HELPER_LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tst_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${dir}/helper_*.cpp)
  foreach(src ${helpers})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${T_HELPER_LIBS})
    target_compile_definitions(${name} PRIVATE ${T_DEFINES})
  endforeach()
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE ${T_DEFINES}
      KT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KT_BINARY_DIR="${CMAKE_BINARY_DIR}")
    foreach(h ${helpers})
      get_filename_component(hname ${h} NAME_WE)
      add_dependencies(${name} ${hname})
    endforeach()
    if(NOT KT_ARCH STREQUAL win32)
      add_test(NAME ${name} COMMAND ${name})
      # The setup's statistics request goes to loopback, where nothing listens on port 9.
      set_tests_properties(${name} PROPERTIES TIMEOUT 120
                           ENVIRONMENT "${KT_TEST_ENVIRONMENT}")
    endif()
  endforeach()
endfunction()
