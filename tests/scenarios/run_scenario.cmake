# Runs one scenario script in a fresh working folder and compares what the
# batch program prints with the expected text, line for line. A script with
# a NAME.stderr next to it is one the program must refuse: exit status 2,
# exactly those lines of its own on standard error (Qt's remarks about the
# environment are left out), and nothing run.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
get_filename_component(source_root ${SCRIPT} DIRECTORY)
if(EXISTS ${source_root}/../../data)
  file(COPY ${source_root}/../../data DESTINATION ${WORKDIR})
endif()
execute_process(COMMAND ${BATCH} ${SCRIPT}
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)

string(REGEX REPLACE "\\.expected$" ".stderr" expected_errors_file ${EXPECTED})
if(EXISTS ${expected_errors_file})
  file(READ ${expected_errors_file} expected_errors)
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "exit status ${status}, not 2\n${errors}\n${actual}")
  endif()
  string(REGEX MATCHALL "lattirune-batch: [^\n]*\n" own_errors "${errors}")
  string(JOIN "" own_errors ${own_errors})
  if(NOT own_errors STREQUAL expected_errors)
    message(FATAL_ERROR "standard error differs:\nexpected: ${expected_errors}\nactual:   ${errors}")
  endif()
elseif(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${errors}\n${actual}")
endif()

if(NOT actual STREQUAL expected)
  file(WRITE ${WORKDIR}/actual.txt "${actual}")
  execute_process(COMMAND diff -u ${EXPECTED} ${WORKDIR}/actual.txt OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "output differs from ${EXPECTED}:\n${difference}")
endif()
