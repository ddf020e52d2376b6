# Runs the reference writer with each list of arguments in a folder of its own, and fails unless it exits as the
# case says, tells its usage where the case says, and leaves the folder empty. A case is three entries: the
# arguments separated by '|' (or "none"), the exit code, and the stream that tells the usage.
set(cases
  --help                 0 stdout
  --check|--help         0 stdout
  pages|--help           0 stdout
  --frobnicate           2 stderr
  -x                     2 stderr
  -                      2 stderr
  --check|--verbose      2 stderr
  --check|pages|--other  2 stderr
  --check                2 stderr
  none                   2 stderr
)
set(failures "")
list(LENGTH cases length)
math(EXPR last "${length} - 1")
foreach(at RANGE 0 ${last} 3)
  math(EXPR at_code "${at} + 1")
  math(EXPR at_stream "${at} + 2")
  list(GET cases ${at} joined)
  list(GET cases ${at_code} expected)
  list(GET cases ${at_stream} stream)
  set(arguments "")
  if(NOT joined STREQUAL "none")
    string(REPLACE "|" ";" arguments "${joined}")
  endif()
  set(folder ${WORK}/${at})
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${TOOL} ${arguments} WORKING_DIRECTORY ${folder} RESULT_VARIABLE result
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
  if(stream STREQUAL "stdout")
    set(told "${out}")
  else()
    set(told "${err}")
  endif()
  if(NOT result STREQUAL expected)
    list(APPEND failures "'${joined}' exits with ${result}, not ${expected}")
  endif()
  if(NOT told MATCHES "^usage: module_reference")
    list(APPEND failures "'${joined}' does not tell its usage on ${stream}")
  endif()
  if(left)
    list(APPEND failures "'${joined}' wrote ${left}")
  endif()
endforeach()
if(failures)
  string(REPLACE ";" "\n  " failures "${failures}")
  message(FATAL_ERROR "module_reference:\n  ${failures}")
endif()
