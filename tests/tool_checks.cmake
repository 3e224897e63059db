# valgrind memcheck, clang-tidy and cppcheck as tests, so that a finding of
# any of them fails the test run.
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
  ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/view/*.cpp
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
