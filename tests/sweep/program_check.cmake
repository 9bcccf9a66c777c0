# The sweep program: the same file from one thread and from several, and the
# count of "det. time" at its own height. Run by ctest with -DSWEEP=program
# -DWORKDIR=folder.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})

function(sweep_run expected_status)
  execute_process(COMMAND ${SWEEP} ${ARGN} --quiet WORKING_DIRECTORY ${WORKDIR}
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "${ARGN}: exit status ${status}, not ${expected_status}\n${errors}")
  endif()
endfunction()

sweep_run(0 dettime2 height2 0 600 25 one.csv --tracks --jobs 1)
sweep_run(0 dettime2 height2 0 600 25 many.csv --tracks --jobs 3)
file(READ ${WORKDIR}/one.csv one)
file(READ ${WORKDIR}/many.csv many)
if(NOT one STREQUAL many)
  message(FATAL_ERROR "one thread and three wrote different files")
endif()
string(REGEX MATCHALL "\n[0-9]+,[0-9]+,arrival," arrivals "${one}")
list(LENGTH arrivals count)
if(NOT count EQUAL 25)
  message(FATAL_ERROR "25 arrivals expected:\n${one}")
endif()

sweep_run(0 dettime height1 190 200 5 h.csv)
file(READ ${WORKDIR}/h.csv h)
if(NOT h MATCHES "\nvalue,steps,end\n190,5080,arrival\n195,4962,arrival\n200,4849,arrival\n$")
  message(FATAL_ERROR "det. time counts:\n${h}")
endif()

# Refused before anything runs.
sweep_run(2 dettime height 0 1 1 x.csv)
sweep_run(2 dettime points 0 10 5 x.csv)
sweep_run(2 current a 0 1 1 x.csv)
if(EXISTS ${WORKDIR}/x.csv)
  message(FATAL_ERROR "a refused sweep wrote its file")
endif()

# An unusable FILE is refused before the first run: no progress line, no run.
execute_process(COMMAND ${SWEEP} dettime height1 100 300 1 nowhere/x.csv WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 2 OR NOT errors MATCHES "cannot write \"nowhere/x.csv\": No such file or directory"
   OR errors MATCHES "runs")
  message(FATAL_ERROR "a missing folder: exit status ${status}\n${errors}")
endif()

# Standard output through a pipe, by its name: the file written into it, and
# /dev/stdout left alone.
execute_process(COMMAND ${SWEEP} dettime height1 190 195 5 /dev/stdout --quiet WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT out MATCHES "\nvalue,steps,end\n190,5080,arrival\n195,4962,arrival\n$")
  message(FATAL_ERROR "/dev/stdout: exit status ${status}\n${out}\n${errors}")
endif()

# A write that fails after the runs (a named pipe nobody reads) keeps the
# rows: they go to standard output, and the message says so.
execute_process(COMMAND mkfifo ${WORKDIR}/pipe RESULT_VARIABLE made)
if(made EQUAL 0)
  execute_process(COMMAND ${SWEEP} dettime height1 190 195 5 pipe --quiet WORKING_DIRECTORY ${WORKDIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
  if(NOT status EQUAL 2 OR NOT out MATCHES "\n195,4962,arrival\n$"
     OR NOT errors MATCHES "cannot write \"pipe\": No such device or address; the rows are on standard output")
    message(FATAL_ERROR "a pipe without a reader: exit status ${status}\n${out}\n${errors}")
  endif()
endif()
