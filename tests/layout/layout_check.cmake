# The folders below src/window never reach up into it, and the engine's
# folders never into Qt: a controller that knows the window lives in
# src/window, so the layer it belongs to is the one it builds in.
# Run with -DSOURCE=<the src folder>.
set(below_window model lab analysis sweep explore storage initial display)
set(without_qt model lab analysis sweep explore storage initial)

set(problems "")
foreach(folder ${below_window})
  file(GLOB_RECURSE files ${SOURCE}/${folder}/*.cpp ${SOURCE}/${folder}/*.h)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]window/")
    foreach(line ${lines})
      string(APPEND problems "${file}: ${line}\n")
    endforeach()
    get_filename_component(name ${file} NAME_WE)
    if(name MATCHES "_(panel|controls)$")
      string(APPEND problems "${file}: a controller of the window outside src/window\n")
    endif()
  endforeach()
endforeach()
foreach(folder ${without_qt})
  file(GLOB_RECURSE files ${SOURCE}/${folder}/*.cpp ${SOURCE}/${folder}/*.h)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
    foreach(line ${lines})
      string(APPEND problems "${file}: ${line}\n")
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "includes against the layout:\n${problems}")
endif()
