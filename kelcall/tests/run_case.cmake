# Runs kelcall for one case file and compares what it printed and its exit
# status with what the file expects.
#
# Case lines: "arg: X" is one command-line argument, "stdin: X" one line of
# standard input, "out: X" / "err: X" one expected line of standard output /
# error, "exit: N" the expected status (0 when not given). "#" begins a
# comment line. @SUFFIX@ stands for the plug-in suffix (.so or .dll). Lines
# hold no ";" (CMake would split them there).
#
# Usage: cmake -DTOOL=kelcall -DEMULATOR=runner -DCASE=file -DSUFFIX=.so
#              -DWORK=dir -P run_case.cmake

# Wine decodes the Unix command line in the locale's character set; under
# the C locale it drops the high bit of every byte of UTF-8.
set(ENV{LC_ALL} C.UTF-8)

file(STRINGS ${CASE} case_lines ENCODING UTF-8)
set(arguments)
set(input "")
set(expected_out "")
set(expected_err "")
set(expected_exit 0)
foreach(line IN LISTS case_lines)
  string(CONFIGURE "${line}" line @ONLY)
  if(line MATCHES "^arg: ?(.*)$")
    list(APPEND arguments "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^stdin: ?(.*)$")
    string(APPEND input "${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^out: ?(.*)$")
    string(APPEND expected_out "${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^err: ?(.*)$")
    string(APPEND expected_err "${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^exit: ([0-9]+)$")
    set(expected_exit ${CMAKE_MATCH_1})
  elseif(NOT line MATCHES "^(#.*)?$")
    message(FATAL_ERROR "${CASE}: cannot read the line: ${line}")
  endif()
endforeach()

get_filename_component(case_name ${CASE} NAME_WE)
set(input_file ${WORK}/${case_name}.stdin)
file(WRITE ${input_file} "${input}")
execute_process(COMMAND ${EMULATOR} ${TOOL} ${arguments}
                INPUT_FILE ${input_file}
                OUTPUT_VARIABLE actual_out
                ERROR_VARIABLE actual_err
                RESULT_VARIABLE actual_exit)

set(failed FALSE)
if(NOT actual_out STREQUAL expected_out)
  message("standard output differs.\n--- expected\n${expected_out}--- printed\n${actual_out}---")
  set(failed TRUE)
endif()
if(NOT actual_err STREQUAL expected_err)
  message("standard error differs.\n--- expected\n${expected_err}--- printed\n${actual_err}---")
  set(failed TRUE)
endif()
if(NOT actual_exit STREQUAL expected_exit)
  message("exit status ${actual_exit}, expected ${expected_exit}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "${case_name}: kelcall did not print what was expected")
endif()
