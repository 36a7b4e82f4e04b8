# Runs `tiksu body` as a user would and checks the shape of its output:
#   cmake -DTIKSU=<path to tiksu> -P BodyCommandTest.cmake
function(run_body out_var err_var rc_var)
  execute_process(COMMAND ${TIKSU} body ${ARGN}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
  set(${rc_var} "${rc}" PARENT_SCOPE)
endfunction()

# expect("<numeric condition>" "<message>")
function(expect condition message)
  cmake_language(EVAL CODE "if(${condition})\nset(ok TRUE)\nelse()\nset(ok FALSE)\nendif()")
  if(NOT ok)
    message(FATAL_ERROR "${message}")
  endif()
endfunction()

# The worked rising example: Helsinki on the 2000 equinox.
run_body(out err rc AURINKO --date 2000-03-21 --time 12:00:00 --lat 60:10N --lon 24:57E
         --diff -2 --delta-t 63.9)
expect("${rc} EQUAL 0" "exit code ${rc}, stderr: ${err}")

# Fields, one blank line, then the report: every line is "caption<TAB>value".
string(FIND "${out}" "\n\n" blank)
expect("${blank} GREATER 0" "no blank line between the fields and the report:\n${out}")
string(SUBSTRING "${out}" 0 ${blank} fields_text)
math(EXPR report_start "${blank} + 2")
string(SUBSTRING "${out}" ${report_start} -1 report_text)
string(REPLACE "\n" ";" fields "${fields_text}")
list(LENGTH fields field_count)
expect("${field_count} EQUAL 21" "expected 21 field lines, got ${field_count}:\n${fields_text}")

set(expected_captions "Taivaankappale" "Juliaaniset päivät" "Delta aikaero" "Rektaskensio"
  "Deklinaatio" "Greenwich tuntikulma" "Paikallistuntikulma" "Hc  Korkeus" "z   Atsimuutti"
  "Korkeus, jossa horisonttirefraktio" "Nousu" "Ohitus" "Lasku" "Siviilihämärä"
  "Siviilihämärä loppuu" "Nauttinen hämärä" "Nauttinen hämärä loppuu" "Astronominen hämärä"
  "Astronominen hämärä loppuu" "Visuaalinen magnitudi" "Vaihe")
foreach(i RANGE 20)
  list(GET fields ${i} line)
  list(GET expected_captions ${i} caption)
  string(FIND "${line}" "${caption}\t" at)
  expect("${at} EQUAL 0" "line ${i} is '${line}', expected caption '${caption}'")
endforeach()

foreach(expected_line "Taivaankappale\tAURINKO" "Juliaaniset päivät\t2451624.5"
                      "Delta aikaero\t63.9 sek" "Nousu\t 6 h 18 m" "Ohitus\t12 h 27 m"
                      "Lasku\t18 h 38 m" "Siviilihämärä\t 5 h 37 m"
                      "Astronominen hämärä loppuu\t21 h 06 m" "Visuaalinen magnitudi\t")
  list(FIND fields "${expected_line}" found)
  expect("${found} GREATER -1" "missing field line '${expected_line}' in:\n${fields_text}")
endforeach()

string(REGEX MATCHALL "[^\n]+\n" report_lines "${report_text}")
string(FIND "${report_text}" "Paikan latitudi:\t60° 10' 0.00''\n" head)
expect("${head} EQUAL 0" "report starts with:\n${report_text}")
string(FIND "${report_text}" "Atsimuutti\t" last)
expect("${last} GREATER 0" "no azimuth line in the report:\n${report_text}")

# A bad time and a bad place: the message on stderr, exit code 2, nothing on stdout.
run_body(out err rc KUU --date 2000-03-21 --time 25:00:00)
expect("${rc} EQUAL 2" "bad time gave exit code ${rc}")
string(FIND "${err}" "Anna aika hh:mm:ss" at)
expect("${at} GREATER -1" "bad time message missing: ${err}")
if(NOT out STREQUAL "")
  message(FATAL_ERROR "bad time printed: ${out}")
endif()

run_body(out err rc KUU --date 2000-03-21 --time 12:00:00 --lat :30N)
expect("${rc} EQUAL 2" "bad place gave exit code ${rc}")
string(FIND "${err}" "Anna sijainti asteina ja minuutteina" at)
expect("${at} GREATER -1" "bad place message missing: ${err}")

# No place on the Earth lies beyond 90 degrees of latitude or 180 of longitude:
# refused like letters; the limits themselves are places.
foreach(place "--lat;95:00N" "--lat;89:60.5S" "--lon;181:00E" "--lon;180:00.1W")
  run_body(out err rc KUU --date 2000-03-21 --time 12:00:00 ${place})
  expect("${rc} EQUAL 2" "${place} gave exit code ${rc}")
  string(FIND "${err}" "Anna sijainti asteina ja minuutteina" at)
  expect("${at} GREATER -1" "${place}: place message missing: ${err}")
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "${place} printed: ${out}")
  endif()
endforeach()
run_body(out err rc KUU --date 2000-03-21 --time 12:00:00 --lat 90:00N --lon 180:00W)
expect("${rc} EQUAL 0" "the pole and the date line gave exit code ${rc}: ${err}")

# Numbers out of range: a Finnish message and exit code 2, never an internal one.
foreach(args "--delta-t;1e308" "--delta-t;-2e6" "--diff;1e308" "--diff;25")
  run_body(out err rc KUU --date 2026-01-01 --time 12:00:00 ${args})
  expect("${rc} EQUAL 2" "${args} gave exit code ${rc}")
  string(FIND "${err}" "Anna " at)
  expect("${at} EQUAL 0" "${args}: no Finnish message: ${err}")
  string(FIND "${err}" "Invalid" english)
  expect("${english} EQUAL -1" "${args}: an internal message: ${err}")
endforeach()

# A negative number is an argument, not an unknown option.
run_body(out err rc KUU --date 2026-01-01 --time 12:00:00 --diff -3)
expect("${rc} EQUAL 0" "--diff -3 gave exit code ${rc}: ${err}")
