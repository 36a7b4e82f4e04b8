# Runs `tiksu almanac` and `tiksu today` as a user would:
#   cmake -DTIKSU=<path to tiksu> -P AlmanacCommandTest.cmake
function(run_tiksu out_var err_var rc_var)
  execute_process(COMMAND ${TIKSU} ${ARGN}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
  set(${rc_var} "${rc}" PARENT_SCOPE)
endfunction()

function(expect_line text line)
  string(FIND "${text}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing line '${line}' in:\n${text}")
  endif()
endfunction()

function(expect_no text part)
  string(FIND "${text}" "${part}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "unexpected '${part}' in:\n${text}")
  endif()
endfunction()

# A bad input: exit code 2, the message on stderr, nothing on stdout.
function(expect_refused message)
  run_tiksu(out err rc ${ARGN})
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "${ARGN}: exit code ${rc}, stdout ${out}")
  endif()
  string(FIND "${err}" "${message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${ARGN}: expected '${message}' on stderr, got '${err}'")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "${ARGN}: printed ${out}")
  endif()
endfunction()

# Year 2000 in Finnish winter time: the new Moon of 6 January in local time to the minute,
# the seasons to the second, Easter without a time; one line per row.
run_tiksu(out err rc almanac 2000 --diff -2)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "almanac 2000: exit code ${rc}, stderr ${err}")
endif()
expect_line("${out}" "06.01.2000   20h 14m           Uusikuu")
expect_line("${out}" "20.03.2000   09h 35m 24s    Kevätpäivän tasaus")
expect_line("${out}" "23.04.2000                            PÄÄSIÄISSUNNUNTAI")
string(REGEX MATCHALL "\n" newlines "${out}")
list(LENGTH newlines rows)
if(NOT rows EQUAL 83)
  message(FATAL_ERROR "almanac 2000: ${rows} rows")
endif()
expect_no("${out}" "lähellä toisiaan")

# The penumbral lunar eclipse in the first days of 2020 and the annular solar eclipse of
# 2014 April 29 are listed as they were.
run_tiksu(out err rc almanac 2020 --diff -2)
string(REGEX MATCH "10\\.01\\.2020   [0-9][0-9]h [0-9][0-9]m           Puolivarjo KUUNPIMENNYS, suuruus = " found "${out}")
if(NOT found)
  message(FATAL_ERROR "no penumbral eclipse on 10.01.2020:\n${out}")
endif()
run_tiksu(out err rc almanac 2014 --diff -3)
string(REGEX MATCH "29\\.04\\.2014   [0-9][0-9]h [0-9][0-9]m           Ei-keskinen rengasmainen AURINGONPIMENNYS" found "${out}")
if(NOT found)
  message(FATAL_ERROR "the eclipse of 29.04.2014 is not annular:\n${out}")
endif()

# Year 3 before the common era is year -2, without Easter.
run_tiksu(out err rc almanac 3 --bce --diff -2)
string(REGEX MATCH "\\.-2   [0-9][0-9]h [0-9][0-9]m           Uusikuu\n" found "${out}")
if(NOT found)
  message(FATAL_ERROR "no year -2 in:\n${out}")
endif()
expect_no("${out}" "PÄÄSIÄISSUNNUNTAI")

# The total mode adds one line for each pair that comes within 3 degrees.
run_tiksu(out err rc almanac 2024 --total --diff -2)
expect_line("${out}" "14.08.2024   20h                   Jupiter ja Mars näkyvät lähellä toisiaan: 0.3°")

expect_refused("0 .. 2999" almanac 3000)
expect_refused("0 .. 2999" almanac abc)
expect_refused("0 .. 2999" almanac)
# No year at all is not year 0.
expect_refused("Anna vuosi" almanac)
expect_refused("Anna vuosi" almanac "")
expect_refused("Anna sijainti asteina ja minuutteina; korkeus, ilmanpaine ja lämpötila kokonaislukuina"
  almanac 2020 --lat 60:10X)
expect_refused("Anna sijainti asteina ja minuutteina; korkeus, ilmanpaine ja lämpötila kokonaislukuina"
  almanac 2020 --height 1.5)
expect_refused("Anna ero tunteina" almanac 2020 --diff abc)

# Today's full Moon under "Tänään", a blank line, then tomorrow.
run_tiksu(out err rc today --date 2024-01-25 --diff -2)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "today: exit code ${rc}, stderr ${err}")
endif()
set(expected "Tänään    25.1.2024  torstai\n19h 54m            Täysikuu\n\nHuomenna    26.1.2024  perjantai\n")
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "today printed:\n${out}")
endif()

# Two days before, the full Moon is not listed.
run_tiksu(out err rc today --date 2024-01-23 --diff -2)
expect_no("${out}" "Täysikuu")

# Jupiter at opposition transits after midnight; an empty altitude field turns the lines off.
run_tiksu(out err rc today --date 2023-11-03 --diff -2 --trans 0-4)
string(REGEX MATCH "\nJUPITER    ohitus:  0 h 0[0-9] m    az: 1[0-9][0-9]°    hc: [0-9]+°\n" found "${out}")
if(NOT found)
  message(FATAL_ERROR "no Jupiter line:\n${out}")
endif()
run_tiksu(out err rc today --date 2023-11-03 --diff -2 --trans 0-4 --hc=)
expect_no("${out}" "JUPITER")

expect_refused("Päivämäärävirhe" today --date 2024-02-30)
expect_refused("Päivämäärävirhe" today --date 25.1.2024)
expect_refused("Anna aika hh:mm:ss" today --date 2024-01-25 --trans 99)
expect_refused("Anna sijainti asteina ja minuutteina; korkeus, paine ja lämpötila kokonaislukuina"
  today --date 2024-01-25 --lon :30E)
expect_refused("Anna ero tunteina (UT - paikallisaika) väliltä -24 .. 24" almanac 2020 --diff 1e308)
expect_refused("Anna ero tunteina (UT - paikallisaika) väliltä -24 .. 24" today --date 2024-01-25 --diff 25)

# Without --diff the PC's own difference is the one in force on each row's date: in Finnish
# time the full Moon of January 25 (17:54 UT) is at 19:54 and the one of June 22 (01:08 UT)
# at 04:08, summer time; a difference typed holds for the whole year. The zone is named for
# the run, whatever the machine's own.
function(run_in_zone zone out_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=${zone} ${TIKSU} ${ARGN}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} in ${zone}: exit code ${rc}, stderr ${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()
run_in_zone(Europe/Helsinki out almanac 2024)
expect_line("${out}" "25.01.2024   19h 54m           Täysikuu")
expect_line("${out}" "22.06.2024   04h 08m           Täysikuu")
run_in_zone(Europe/Helsinki out almanac 2024 --diff -2)
expect_line("${out}" "25.01.2024   19h 54m           Täysikuu")
expect_line("${out}" "22.06.2024   03h 08m           Täysikuu")
run_in_zone(UTC out almanac 2024)
expect_line("${out}" "22.06.2024   01h 08m           Täysikuu")
run_in_zone(Europe/Helsinki out today --date 2024-06-21)
expect_line("${out}" "04h 08m            Täysikuu")
run_in_zone(Europe/Helsinki out today --date 2024-01-24)
expect_line("${out}" "19h 54m            Täysikuu")
