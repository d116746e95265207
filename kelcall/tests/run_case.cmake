# Runs kelcall for one case file and compares what it printed and its exit
# status with what the file expects.
#
# Case lines: "arg: X" is one command-line argument, "stdin: X" one line of
# standard input, "out: X" / "err: X" one expected line of standard output /
# error, "out-hex: XX..." expected output bytes in hexadecimal (for output
# that is no UTF-8), "out-has: X" a text that some line of standard output
# must hold (the rest of the output is then not compared), "out-size: N"
# the expected byte count of the output (which then goes to a file and is
# not compared otherwise, for output too long to hold), "err-has: X"
# likewise for standard error, "exit: N" the expected status (0 when not
# given). "stdin-file: PATH" gives a file's bytes as standard input
# instead of the stdin lines (for bytes a case line cannot hold), and
# "make-file: NAME SIZE [FROM]" makes the file NAME in the work folder
# before the run: SIZE bytes of FROM, or, without it, a sparse file of
# SIZE zero bytes, which takes no room however long.
# "tool-in: FOLDER" copies the tool and the three plug-ins beside it into
# FOLDER (made afresh) in the work folder, and runs that copy, for a
# folder whose name the ANSI code page cannot hold; "remove: NAME" then
# removes a file from the work folder, as a user might delete a DLL. Cases
# run side by side, so each case's FOLDER is its own.
# "stdout-to: PATH" sends standard output to PATH (/dev/full: a full
# disk) instead of comparing it.
# "env: NAME=VALUE" sets a variable for the run, "platform: win32" or
# "platform: native" runs the case in that configuration only, and
# "timeout: N" gives the run N seconds, and
# "runner: wine" starts a Win32 tool with plain wine and the project's Wine
# settings instead of through scripts/wine-run, and "runner: terminal" runs
# the tool at a terminal (at_terminal.sh), where standard error comes out
# with standard output. "#" begins a comment line.
# @SUFFIX@ stands for the plug-in suffix (.so or .dll), @CASES@ for the
# folder of the case files, @WORK@ for the work folder, @WINE_WORK@ for the
# work folder as Wine names it (Z:\work\...), and @REPEAT:N:TEXT@ for TEXT
# written N times.
# Lines hold no ";" (CMake would split them there).
#
# Usage: cmake -DTOOL=kelcall -DEMULATOR=runner -DCASE=file -DSUFFIX=.so
#              -DWORK=dir -P run_case.cmake

# Wine decodes the Unix command line in the locale's character set; under
# the C locale it drops the high bit of every byte of UTF-8.
set(ENV{LC_ALL} C.UTF-8)

get_filename_component(CASES ${CASE} DIRECTORY)
string(REPLACE "/" "\\" WINE_WORK "Z:${WORK}")

file(STRINGS ${CASE} case_lines ENCODING UTF-8)
set(arguments)
set(input "")
set(expected_out "")
set(expected_out_hex "")
set(expected_out_parts)
set(expected_out_size "")
set(expected_err "")
set(expected_err_parts)
set(input_from "")
set(expected_exit 0)
set(output_to "")
set(runner ${EMULATOR})
foreach(line IN LISTS case_lines)
  string(CONFIGURE "${line}" line @ONLY)
  while(line MATCHES "@REPEAT:([0-9]+):([^@]*)@")
    string(REPEAT "${CMAKE_MATCH_2}" ${CMAKE_MATCH_1} repeated)
    string(REPLACE "${CMAKE_MATCH_0}" "${repeated}" line "${line}")
  endwhile()
  if(line MATCHES "^(platform: (win32|native)|timeout: [0-9]+)$")
    # Read by kelcall/CMakeLists.txt: the case is added for that
    # configuration only, or given that many seconds.
  elseif(line MATCHES "^env: ([A-Za-z_][A-Za-z_0-9]*)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  elseif(line MATCHES "^runner: terminal$")
    set(runner sh ${CMAKE_CURRENT_LIST_DIR}/at_terminal.sh ${EMULATOR})
  elseif(line MATCHES "^runner: wine$")
    get_filename_component(scripts ${CMAKE_CURRENT_LIST_DIR}/../../scripts ABSOLUTE)
    set(runner sh -c ". ${scripts}/wine-env && exec wine \"$@\"" wine)
  elseif(line MATCHES "^out-hex: ?([0-9A-Fa-f ]*)$")
    string(REPLACE " " "" hex "${CMAKE_MATCH_1}")
    string(TOLOWER "${hex}" hex)
    string(APPEND expected_out_hex "${hex}")
  elseif(line MATCHES "^out-has: ?(.*)$")
    list(APPEND expected_out_parts "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^out-size: ([0-9]+)$")
    set(expected_out_size ${CMAKE_MATCH_1})
  elseif(line MATCHES "^err-has: ?(.*)$")
    list(APPEND expected_err_parts "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^stdin-file: (.+)$")
    set(input_from "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^make-file: ([^ ]+) ([0-9]+)( (.+))?$")
    if(CMAKE_MATCH_4)
      execute_process(COMMAND head -c ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} OUTPUT_FILE ${WORK}/${CMAKE_MATCH_1}
                      RESULT_VARIABLE made)
    else()
      file(REMOVE ${WORK}/${CMAKE_MATCH_1})
      execute_process(COMMAND truncate -s ${CMAKE_MATCH_2} ${WORK}/${CMAKE_MATCH_1} RESULT_VARIABLE made)
    endif()
    if(NOT made EQUAL 0)
      message(FATAL_ERROR "${CASE}: cannot make ${CMAKE_MATCH_1}")
    endif()
  elseif(line MATCHES "^tool-in: (.+)$")
    set(tool_folder "${WORK}/${CMAKE_MATCH_1}")
    get_filename_component(tool_source ${TOOL} DIRECTORY)
    get_filename_component(tool_name ${TOOL} NAME)
    file(REMOVE_RECURSE "${tool_folder}")
    file(MAKE_DIRECTORY "${tool_folder}")
    file(COPY ${TOOL} ${tool_source}/KelInStr${SUFFIX} ${tool_source}/KelMid${SUFFIX} ${tool_source}/KelText${SUFFIX}
         DESTINATION "${tool_folder}")
    set(TOOL "${tool_folder}/${tool_name}")
  elseif(line MATCHES "^remove: (.+)$")
    file(REMOVE "${WORK}/${CMAKE_MATCH_1}")
  elseif(line MATCHES "^stdout-to: (.+)$")
    set(output_to "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^arg: ?(.*)$")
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
if(input_from)
  set(input_file ${input_from})
endif()
set(output_file ${WORK}/${case_name}.stdout)
if(output_to)
  execute_process(COMMAND ${runner} ${TOOL} ${arguments}
                  INPUT_FILE ${input_file}
                  OUTPUT_FILE ${output_to}
                  ERROR_VARIABLE actual_err
                  RESULT_VARIABLE actual_exit)
  set(actual_out "")
elseif(NOT expected_out_size STREQUAL "")
  execute_process(COMMAND ${runner} ${TOOL} ${arguments}
                  INPUT_FILE ${input_file}
                  OUTPUT_FILE ${output_file}
                  ERROR_VARIABLE actual_err
                  RESULT_VARIABLE actual_exit)
else()
  execute_process(COMMAND ${runner} ${TOOL} ${arguments}
                  INPUT_FILE ${input_file}
                  OUTPUT_VARIABLE actual_out
                  ERROR_VARIABLE actual_err
                  RESULT_VARIABLE actual_exit)
endif()

set(failed FALSE)
if(NOT expected_out_size STREQUAL "")
  file(SIZE ${output_file} actual_out_size)
  file(REMOVE ${output_file})
  if(NOT actual_out_size EQUAL expected_out_size)
    message("standard output has ${actual_out_size} bytes, expected ${expected_out_size}")
    set(failed TRUE)
  endif()
elseif(expected_out_parts)
  foreach(part IN LISTS expected_out_parts)
    string(FIND "${actual_out}" "${part}" found)
    if(found EQUAL -1)
      message("standard output does not hold: ${part}\n--- printed\n${actual_out}---")
      set(failed TRUE)
    endif()
  endforeach()
elseif(NOT expected_out_hex STREQUAL "")
  string(HEX "${actual_out}" actual_out_hex)
  if(NOT actual_out_hex STREQUAL expected_out_hex)
    message("standard output differs.\n--- expected (hex)\n${expected_out_hex}\n--- printed (hex)\n${actual_out_hex}\n---")
    set(failed TRUE)
  endif()
elseif(NOT actual_out STREQUAL expected_out)
  message("standard output differs.\n--- expected\n${expected_out}--- printed\n${actual_out}---")
  set(failed TRUE)
endif()
if(expected_err_parts)
  foreach(part IN LISTS expected_err_parts)
    string(FIND "${actual_err}" "${part}" found)
    if(found EQUAL -1)
      message("standard error does not hold: ${part}\n--- printed\n${actual_err}---")
      set(failed TRUE)
    endif()
  endforeach()
elseif(NOT actual_err STREQUAL expected_err)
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
