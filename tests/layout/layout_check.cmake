# The folders below src/window never reach up into it, and the engine's
# folders never into Qt: a controller that knows the window lives in
# src/window, so the layer it belongs to is the one it builds in.
# Run with -DSOURCE=<the src folder>.
set(problems "")

# Every line of the files of folders that includes a header matching pattern.
function(find_includes pattern)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE files ${SOURCE}/${folder}/*.cpp ${SOURCE}/${folder}/*.h)
    foreach(file ${files})
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*${pattern}")
      foreach(line ${lines})
        string(APPEND problems "${file}: ${line}\n")
      endforeach()
    endforeach()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

find_includes("[<\"]window/" model lab analysis sweep explore storage initial display video)
find_includes("<Q" model lab analysis sweep explore storage initial video)

file(GLOB_RECURSE controllers ${SOURCE}/*_panel.* ${SOURCE}/*_controls.*)
foreach(file ${controllers})
  string(FIND "${file}" "${SOURCE}/window/" at)
  if(NOT at EQUAL 0)
    string(APPEND problems "${file}: a controller of the window outside src/window\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "against the layout:\n${problems}")
endif()
