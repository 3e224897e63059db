# valgrind memcheck, clang-tidy, cppcheck and strace's fault injection as
# tests, so that a finding of any of them fails the test run.
find_program(CLANG_TIDY clang-tidy REQUIRED)
find_program(CPPCHECK cppcheck REQUIRED)
find_program(CLANG_FORMAT clang-format REQUIRED)

# Whole sessions of the built programs, and every saved fuzz input in-process.
foreach(session main_path full_disk ends_after_a_failed_pass ends_at_menu_2
                numbers_run_on_across_files)
  add_test(NAME memcheck_session_${session}
    COMMAND ${CMAKE_COMMAND} -E env "MEMCHECK=${memcheck_command}"
      sh ${CMAKE_CURRENT_SOURCE_DIR}/memcheck.sh
      $<TARGET_FILE:rule_writer> $<TARGET_FILE:rule_check> ${fuzz_corpus}/${session})
endforeach()

list(TRANSFORM suite_folders APPEND /*.cpp OUTPUT_VARIABLE source_patterns)
list(TRANSFORM source_patterns PREPEND ${PROJECT_SOURCE_DIR}/)
file(GLOB_RECURSE project_sources CONFIGURE_DEPENDS ${source_patterns}
  ${PROJECT_SOURCE_DIR}/tests/*.cpp)
# The project's own headers are checked with the files that include them.
list(JOIN suite_folders "|" folder_names)
set(header_filter "(${folder_names}|tests)/")
# One test a file, so that they run side by side and a finding names its file.
foreach(source ${project_sources})
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
  add_test(NAME clang_tidy:${name}
    COMMAND ${CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet
      --header-filter=${header_filter} ${source})
endforeach()
# The tree stays as clang-format lays it out, headers included.
list(TRANSFORM suite_folders APPEND /*.h OUTPUT_VARIABLE header_patterns)
list(TRANSFORM header_patterns PREPEND ${PROJECT_SOURCE_DIR}/)
file(GLOB_RECURSE project_headers CONFIGURE_DEPENDS ${header_patterns}
  ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/bench/*.cpp)
add_test(NAME clang_format
  COMMAND ${CLANG_FORMAT} --dry-run --Werror ${project_sources} ${project_headers})

# Its wish for an algorithm in place of every loop that pushes or finds is
# left out: the plain loop reads as well; its other style checks hold.
add_test(NAME cppcheck
  COMMAND ${CPPCHECK} --enable=warning,style,performance,portability --std=c++17
    --suppress=useStlAlgorithm
    --library=googletest --library=posix --inline-suppr --error-exitcode=1 --quiet
    -I ${PROJECT_SOURCE_DIR} -I ${CMAKE_CURRENT_SOURCE_DIR} ${project_sources})

# Each system call of each program failed in turn by strace. Not in sanitizer
# builds, whose runtimes make calls of their own that no program could answer
# for.
add_folder_tests(injected_fault PROGRAMS injected_fault_test.cpp
  LIBRARIES test_support_rules
  PROPERTIES FIXTURES_REQUIRED strace)
