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

# kt_not_shipped(<targets...>)
# Targets that ship in no deliverable (tests, their helpers, tools): the shipped tree (win32)
# builds them only when asked for by name.
function(kt_not_shipped)
  if(KT_ARCH STREQUAL win32)
    set_target_properties(${ARGN} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

# kt_add_tests(<dir> TESTS <names...> [HELPERS <names...>] LIBS <libs...>
#              [HELPER_LIBS <libs...>] [DEFINES <defs...>])
# Each <dir>/<test>.cpp becomes one GoogleTest program and one CTest entry (one Wine start
# per program, not per case). Each <dir>/<helper>.cpp becomes a plain program that tests
# may start; tests find it beside themselves.
function(kt_add_tests dir)
  cmake_parse_arguments(T "" "" "TESTS;HELPERS;LIBS;DEFINES;HELPER_LIBS" ${ARGN})
  foreach(name ${T_HELPERS})
    add_executable(${name} ${dir}/${name}.cpp)
    kt_not_shipped(${name})
    # Helpers that link nothing still use the header-only owners of base/.
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${T_HELPER_LIBS})
    target_compile_definitions(${name} PRIVATE ${T_DEFINES})
  endforeach()
  foreach(name ${T_TESTS})
    add_executable(${name} ${dir}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
    # Every Windows test may use the shared test support (tests/support).
    if(WIN32)
      target_link_libraries(${name} PRIVATE kttestsupport)
      # Keeps the start mark that tools/wine-run.sh looks for (tests/support/startmark.cpp).
      if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        target_link_options(${name} PRIVATE "LINKER:--undefined=_ktStartMark")
      else()
        target_link_options(${name} PRIVATE "LINKER:--undefined=ktStartMark")
      endif()
    endif()
    # No clone-specific paths on the command line, so the compiler cache serves every clone:
    # tests reach the build folder through tests/support/testpaths.h.
    target_compile_definitions(${name} PRIVATE ${T_DEFINES})
    foreach(helper ${T_HELPERS})
      add_dependencies(${name} ${helper})
    endforeach()
    kt_not_shipped(${name})
    if(NOT KT_ARCH STREQUAL win32)
      add_test(NAME ${name} COMMAND ${name})
      # The setup's statistics request goes to loopback, where nothing listens on port 9.
      # The label tells tools/test.sh which entries write a GoogleTest report.
      set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS gtest
                           ENVIRONMENT "${KT_TEST_ENVIRONMENT}")
      # No display unless the program is marked as one with windows (kt_window_tests).
      if(WIN32)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT KT_DISPLAY=none)
      endif()
    endif()
  endforeach()
endfunction()

# kt_window_tests(<tests...>)
# Test programs that create windows (or start programs that do). They take the run's X
# display one at a time, so no other program's windows cover theirs, take their input or
# move the shared cursor; every other Windows test runs without a display, where a window
# cannot be made at all, so a program that needs this mark and lacks it fails at once.
# The lock is added when the folder's CMakeLists.txt ends: a later set_tests_properties()
# of other locks would replace it.
function(kt_window_tests)
  if(KT_ARCH STREQUAL win64)
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT KT_DISPLAY=shared)
    set_property(TEST ${ARGN} APPEND PROPERTY LABELS display)
    cmake_language(EVAL CODE
      "cmake_language(DEFER CALL set_property TEST ${ARGN} APPEND PROPERTY RESOURCE_LOCK display)")
  endif()
endfunction()

# kt_keep_freed_pool_blocks(<tests...>)
# Test programs whose freed-memory check (tests/support/freedblocks.h) also keeps the blocks
# freed through the toolkit's pool: every mp_free from outside the pool goes to the check.
# 64 bits only, where the wrapped name is the plain mangled one.
function(kt_keep_freed_pool_blocks)
  if(KT_ARCH STREQUAL win64)
    foreach(name ${ARGN})
      target_link_options(${name} PRIVATE "LINKER:--wrap=_Z7mp_freePv")
    endforeach()
  endif()
endfunction()

# kt_embed_pack(<target> SYMBOL <table prefix> HEADER <declaring header> PREFIX <name prefix>
#               FILES <files...>)
# Compiles the FILES of the library's theme/ folder into <target> as one resource pack, in
# this order, each named PREFIX + file name; cmake/embedpack.cmake writes the tables that
# HEADER declares (<SYMBOL>Count, Names, Sizes, Data, DataSize).
function(kt_embed_pack target)
  cmake_parse_arguments(P "" "SYMBOL;HEADER;PREFIX" "FILES" ${ARGN})
  set(root ${CMAKE_CURRENT_SOURCE_DIR}/theme)
  list(TRANSFORM P_FILES PREPEND ${root}/ OUTPUT_VARIABLE paths)
  list(JOIN P_FILES "," list)
  get_filename_component(name ${P_HEADER} NAME_WE)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}_data.cpp)
  set(script ${CMAKE_SOURCE_DIR}/cmake/embedpack.cmake)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${source} -DPREFIX=${P_PREFIX} -DSYMBOL=${P_SYMBOL}
            -DHEADER=${P_HEADER} -DROOT=${root} "-DFILES=${list}" -P ${script}
    DEPENDS ${paths} ${script}
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()

# kt_ship(<target> [VERSION <a.b.c.d>])
# A deliverable as users get it: its debug information moves to "<file>.debug" beside it
# (found again through the file's debug link, so a crash can still be read) and the file
# itself is stripped. ASLR and DEP stay on; 32-bit programs may use 4 GB of address space
# under 64-bit Windows, 64-bit ones get high-entropy ASLR. VERSION adds a version resource.
function(kt_ship target)
  cmake_parse_arguments(S "" "VERSION" "" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  target_link_options(${target} PRIVATE -Wl,--dynamicbase -Wl,--nxcompat)
  if(KT_ARCH STREQUAL win32)
    if(type STREQUAL EXECUTABLE)
      target_link_options(${target} PRIVATE -Wl,--large-address-aware)
    endif()
  else()
    target_link_options(${target} PRIVATE -Wl,--high-entropy-va)
  endif()
  if(S_VERSION)
    get_target_property(KT_FILE_NAME ${target} OUTPUT_NAME)
    if(NOT KT_FILE_NAME)
      set(KT_FILE_NAME ${target})
    endif()
    if(type STREQUAL EXECUTABLE)
      string(APPEND KT_FILE_NAME ".exe")
    else()
      string(APPEND KT_FILE_NAME ".dll")
    endif()
    set(KT_VERSION ${S_VERSION})
    string(REPLACE "." "," KT_VERSION_COMMAS ${S_VERSION})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}>
            $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE_NAME:${target}>
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()
