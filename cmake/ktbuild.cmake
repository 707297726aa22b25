# Common flags and the helpers every module uses to declare its tests.

add_compile_options(-Wall -Wextra)
if(WIN32)
  add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601)
  # Shipped binaries carry their runtime: no libstdc++/winpthread DLLs beside them.
  add_link_options(-static -static-libgcc -static-libstdc++)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(KT_ARCH win32)
    # The shipped tree builds without a single warning.
    add_compile_options(-Werror)
  else()
    set(KT_ARCH win64)
  endif()
else()
  set(KT_ARCH native)
endif()

# kt_add_tests(<dir> TESTS <names...> [HELPERS <names...>] LIBS <libs...>
#              [HELPER_LIBS <libs...>] [DEFINES <defs...>])
# Each <dir>/<test>.cpp becomes one GoogleTest program and one CTest entry (one Wine start
# per program, not per case). Each <dir>/<helper>.cpp becomes a plain program that tests
# may start; tests find it beside themselves.
function(kt_add_tests dir)
  cmake_parse_arguments(T "" "" "TESTS;HELPERS;LIBS;DEFINES;HELPER_LIBS" ${ARGN})
  foreach(name ${T_HELPERS})
    add_executable(${name} ${dir}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${T_HELPER_LIBS})
    target_compile_definitions(${name} PRIVATE ${T_DEFINES})
  endforeach()
  foreach(name ${T_TESTS})
    add_executable(${name} ${dir}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE ${T_DEFINES}
      KT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KT_BINARY_DIR="${CMAKE_BINARY_DIR}")
    foreach(helper ${T_HELPERS})
      add_dependencies(${name} ${helper})
    endforeach()
    if(NOT KT_ARCH STREQUAL win32)
      add_test(NAME ${name} COMMAND ${name})
      # The setup's statistics request goes to loopback, where nothing listens on port 9.
      set_tests_properties(${name} PROPERTIES TIMEOUT 600
                           ENVIRONMENT "KELOTAVI_STAT_HOST=127.0.0.1:9")
    endif()
  endforeach()
endfunction()
