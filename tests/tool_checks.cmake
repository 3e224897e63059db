# valgrind memcheck, clang-tidy, cppcheck and strace's fault injection as
# tests, so that a finding of any of them fails the test run.
find_program(VALGRIND valgrind REQUIRED)
find_program(CLANG_TIDY clang-tidy REQUIRED)
find_program(CPPCHECK cppcheck REQUIRED)

# Whole sessions of the built programs, and every saved fuzz input in-process.
foreach(session main_path full_disk ends_after_a_failed_pass ends_at_menu_2
                numbers_run_on_across_files)
  add_test(NAME memcheck_session_${session}
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/memcheck.sh
      $<TARGET_FILE:rule_writer> $<TARGET_FILE:rule_check> ${fuzz_corpus}/${session})
endforeach()
add_test(NAME memcheck_fuzz_corpus
  COMMAND ${VALGRIND} --quiet --error-exitcode=99 --leak-check=full
    --errors-for-leak-kinds=definite,indirect,possible
    $<TARGET_FILE:dialogue_fuzz_replay> ${fuzz_corpus})

file(GLOB_RECURSE project_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/console/*.cpp ${PROJECT_SOURCE_DIR}/rules/*.cpp ${PROJECT_SOURCE_DIR}/dialogue/*.cpp
  ${PROJECT_SOURCE_DIR}/check/*.cpp ${PROJECT_SOURCE_DIR}/export/*.cpp
  ${PROJECT_SOURCE_DIR}/tests/*.cpp)
# One test a file, so that they run side by side and a finding names its file.
foreach(source ${project_sources})
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
  add_test(NAME clang_tidy:${name}
    COMMAND ${CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet ${source})
endforeach()
add_test(NAME cppcheck
  COMMAND ${CPPCHECK} --enable=warning,style,performance,portability --std=c++17
    --library=googletest --library=posix --inline-suppr --error-exitcode=1 --quiet
    -I ${PROJECT_SOURCE_DIR} -I ${CMAKE_CURRENT_SOURCE_DIR} ${project_sources})

# Each system call of each program failed in turn by strace, which a setup
# test installs when it is missing. Not in sanitizer builds, whose runtimes
# make calls of their own that no program could answer for.
add_test(NAME install_strace COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/install_strace.sh)
set_tests_properties(install_strace PROPERTIES FIXTURES_SETUP strace)
add_executable(injected_fault_tests injected_fault_test.cpp)
target_link_libraries(injected_fault_tests PRIVATE test_support GTest::gtest_main)
add_dependencies(injected_fault_tests rule_writer rule_check rule_export)
target_compile_definitions(injected_fault_tests PRIVATE
  RULE_WRITER_PROGRAM="$<TARGET_FILE:rule_writer>"
  RULE_CHECK_PROGRAM="$<TARGET_FILE:rule_check>"
  RULE_EXPORT_PROGRAM="$<TARGET_FILE:rule_export>")
gtest_discover_tests(injected_fault_tests PROPERTIES FIXTURES_REQUIRED strace)
