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
# The sources of a folder are checked together, as one file, by
# clang_tidy_together.py: each alone made clang-tidy read and match the
# headers they share again, the standard library's and the test framework's
# above all, which was most of its time. A folder's sources must therefore
# build as one file: two helpers of one name in two sources, or one test in
# two executables, fail its check with "redefinition of". A fuzz target
# stands alone, since each defines the fuzzer's entry point. The project's
# own headers are checked with the sources that include them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
list(JOIN suite_folders "|" folder_names)
set(header_filter "(${folder_names}|tests)/")
# The file of a folder's sources lies under copies of the tree's
# configurations, as the folder does under the originals.
set(together_folder ${PROJECT_BINARY_DIR}/clang_tidy)
configure_file(${PROJECT_SOURCE_DIR}/.clang-tidy ${together_folder}/.clang-tidy COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/tests/.clang-tidy ${together_folder}/tests/.clang-tidy
  COPYONLY)
file(GLOB fuzz_targets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
set(checked_folders)
foreach(source ${project_sources})
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
  if(source IN_LIST fuzz_targets)
    string(REGEX REPLACE "\\.cpp$" "" group ${name})
  else()
    get_filename_component(group ${name} DIRECTORY)
  endif()
  list(APPEND sources_of_${group} ${source})
  list(APPEND checked_folders ${group})
endforeach()
list(REMOVE_DUPLICATES checked_folders)
# One test a folder, so that they run side by side; a finding names its
# source's own file and line.
foreach(group ${checked_folders})
  add_test(NAME clang_tidy:${group}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/clang_tidy_together.py
      ${CLANG_TIDY} ${PROJECT_BINARY_DIR} ${together_folder}/${group}/together.cpp
      ${header_filter} ${sources_of_${group}})
endforeach()
add_test(NAME clang_tidy_together
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/clang_tidy_together_test.sh ${Python3_EXECUTABLE}
    ${CLANG_TIDY} ${CMAKE_CURRENT_SOURCE_DIR}/clang_tidy_together.py)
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
