# Common settings of every target of ours.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
  _WIN32_WINNT=0x0A00 WINVER=0x0A00 NTDDI_VERSION=0x0A000000 STRICT)
add_link_options(-static -static-libgcc -static-libstdc++ -municode)

# Warnings belong to our code only, never to third-party headers.
function(fotiva_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # In a unity batch each file reads as an included one, and GCC takes a
  # file's class that holds one of its file-local types for a header's; and
  # a batch is long enough that GCC would stop tracking columns, which its
  # warnings about indentation and macro bodies need.
  if(CMAKE_UNITY_BUILD)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage -flarge-source-files)
  endif()
endfunction()

# The platform headers most files include, precompiled once and reused by
# every target of ours. The standard library and GoogleTest stay out: inside a
# precompiled header GCC loses their system-header status and warns about
# their inline code.
function(fotiva_precompile target)
  target_precompile_headers(${target} REUSE_FROM fotiva_pch)
endfunction()

# The program's debug information moves to NAME.debug beside it, which
# debuggers find through the link the exe keeps: Wine copies an exe's
# sections into memory whole, and the debug ones are nine tenths of it.
function(fotiva_split_debug target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}> $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()

# An import library whose DLL is loaded at the first call into it instead of
# at start-up: fotiva_delay_import(TARGET DLL), made at configure time from
# the toolchain's own import library, so it has the same entry points. Under
# Wine a DLL's loading brings its Linux libraries with it: the file dialogs
# bring the printing system's and Kerberos', the URL monikers the Internet
# client's, megabytes and milliseconds the first page has no use for.
find_program(FOTIVA_DLLTOOL ${FOTIVA_MINGW_TRIPLE}-dlltool REQUIRED)
function(fotiva_delay_import target dll)
  find_library(FOTIVA_IMPORT_${dll} NAMES lib${dll}.a REQUIRED)
  set(import ${FOTIVA_IMPORT_${dll}})
  set(dir ${CMAKE_BINARY_DIR}/delay-imports)
  set(lib ${dir}/lib${dll}-delay.a)
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND ${CMAKE_NM} -g --defined-only ${import}
    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL " I __imp_[A-Za-z0-9_@]+" imports "${symbols}")
  list(TRANSFORM imports REPLACE " I __imp_" "")
  list(REMOVE_DUPLICATES imports)
  list(JOIN imports "\n" exports)
  # Made anew only when the entry points change: dlltool's output differs
  # at every run, and a new library would relink the program at every
  # configure, which scripts/run does before each start.
  set(def ${dir}/${dll}.def)
  set(text "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
  set(made "")
  if(EXISTS ${lib} AND EXISTS ${def})
    file(READ ${def} made)
  endif()
  if(NOT made STREQUAL text)
    file(WRITE ${def}.new "${text}")
    execute_process(COMMAND ${FOTIVA_DLLTOOL} --input-def ${def}.new --output-delaylib ${lib}
      --dllname ${dll}.dll COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME ${def}.new ${def})
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${lib})
endfunction()
fotiva_delay_import(delay_comdlg32 comdlg32)
fotiva_delay_import(delay_urlmon urlmon)

# A subsystem library: fotiva_library(NAME SOURCES ... [DEPS ...])
# Every library sees src/ as its include root ("atl/AtlBase.h").
function(fotiva_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  fotiva_warnings(${name})
  fotiva_precompile(${name})
endfunction()

# Test NAME runs PROGRAM on a screen and in a prefix of its own
# (tests/support/own-screen), with the environment given after them.
function(fotiva_own_screen_test name program)
  add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/own-screen
    --prefix ${CMAKE_BINARY_DIR}/wineprefix-${name} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${program}>
    --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "${ARGN}")
endfunction()

# A check over the sources run on a fixture it must find faults in: passes
# only when the script ends with 1 after a report that REPORT_REGEX matches
# up to its end. A pass on any failure would pass just as well when the
# fixture went missing or the script broke.
# fotiva_fixture_check(NAME REPORT_REGEX SCRIPT [ARGUMENTS...])
function(fotiva_fixture_check name report script)
  add_test(NAME ${name} COMMAND bash -c "bash \"$0\" \"$@\"; echo \"exit $?\"" ${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${report}\nexit 1\n?$")
endfunction()

# A GoogleTest program run by ctest under Wine:
# fotiva_test(NAME SOURCES ... [LIBS ...])
function(fotiva_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS} fotiva_resources)
  fotiva_warnings(${name})
  fotiva_precompile(${name})
  # The longest programs that show windows run beside the others, each on a
  # screen and in a prefix of its own, which no lock need guard.
  if(name IN_LIST FOTIVA_OWN_SCREEN_TESTS)
    fotiva_own_screen_test(${name} ${name})
    return()
  endif()
  # The longest of them in two halves (GoogleTest's shards), side by side.
  if(name IN_LIST FOTIVA_HALVED_TESTS)
    fotiva_own_screen_test(${name}_1 ${name} GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=0)
    fotiva_own_screen_test(${name}_2 ${name} GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=1)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  # The clipboard is one per Wine prefix: programs that change or watch it
  # take turns.
  # Programs that show windows, draw with Direct3D or read the screen take
  # turns on the one display, so no other window covers what they read back.
  set(locks)
  if(name IN_LIST FOTIVA_CLIPBOARD_TESTS)
    list(APPEND locks clipboard)
  endif()
  if(name IN_LIST FOTIVA_SCREEN_TESTS)
    list(APPEND locks screen)
  endif()
  if(locks)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
endfunction()
