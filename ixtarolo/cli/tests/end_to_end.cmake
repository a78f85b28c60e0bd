# Runs the built ixtarolo-cli (through Wine for the Windows build) on fixture files and on
# command lines, and checks output, exit codes and messages.
#   cmake -DCLI=... -DEMULATOR=... -DFIXTURES=... -DWORK=... -P end_to_end.cmake
# Expected keys: the engine's worked examples; the Windows-1252 homoclave worked apart from
# the code.
# A folder of this run's own: runs of the suite side by side share the build tree.
string(TIMESTAMP started "%Y%m%d%H%M%S%f")
string(RANDOM LENGTH 8 salt)
set(WORK ${WORK}/${started}-${salt})
file(MAKE_DIRECTORY ${WORK})
set(failures 0)

# The keys of the shared worked examples as <Row>_RFC and <Row>_CURP; the expected fixtures
# name them @Row_RFC@ and @Row_CURP@.
execute_process(COMMAND ${EMULATOR} ${WORKED_EXAMPLES}
                OUTPUT_FILE ${WORK}/worked_examples.cmake RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${WORKED_EXAMPLES} failed: ${code}")
endif()
include(${WORK}/worked_examples.cmake)

# run(NAME name EXIT code [STDIN file] [OUT file] [OUT_HAS text...] [ERR_HAS text...]
#     [FULL_DISK] ARGS ...); FULL_DISK sends the output to /dev/full, which refuses every write.
function(run)
  cmake_parse_arguments(RUN "FULL_DISK" "NAME;EXIT;STDIN;OUT" "OUT_HAS;ERR_HAS;ARGS" ${ARGN})
  set(input_option "")
  if(RUN_STDIN)
    set(input_option INPUT_FILE ${FIXTURES}/${RUN_STDIN})
  endif()
  set(output_file ${WORK}/${RUN_NAME}.out)
  if(RUN_FULL_DISK)
    set(output_file /dev/full)
    file(WRITE ${WORK}/${RUN_NAME}.out "")
  endif()
  # Files are named relative to the fixtures folder: Wine reads absolute Unix paths wrongly.
  execute_process(COMMAND ${EMULATOR} ${CLI} ${RUN_ARGS}
                  WORKING_DIRECTORY ${FIXTURES}
                  ${input_option}
                  OUTPUT_FILE ${output_file}
                  ERROR_FILE ${WORK}/${RUN_NAME}.err
                  RESULT_VARIABLE code)
  file(READ ${WORK}/${RUN_NAME}.out out)
  file(READ ${WORK}/${RUN_NAME}.err err)
  set(ok TRUE)
  if(NOT code STREQUAL RUN_EXIT)
    message("${RUN_NAME}: exit code ${code}, expected ${RUN_EXIT}\n${err}")
    set(ok FALSE)
  endif()
  if(RUN_OUT)
    file(READ ${FIXTURES}/${RUN_OUT} expected)
    string(CONFIGURE "${expected}" expected @ONLY)
    if(NOT out STREQUAL expected)
      message("${RUN_NAME}: output differs from ${RUN_OUT}:\n${out}")
      set(ok FALSE)
    endif()
  endif()
  foreach(text IN LISTS RUN_OUT_HAS)
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
      message("${RUN_NAME}: output lacks \"${text}\":\n${out}")
      set(ok FALSE)
    endif()
  endforeach()
  foreach(text IN LISTS RUN_ERR_HAS)
    string(FIND "${err}" "${text}" at)
    if(at EQUAL -1)
      message("${RUN_NAME}: error output lacks \"${text}\":\n${err}")
      set(ok FALSE)
    endif()
  endforeach()
  if(NOT ok)
    math(EXPR count "${failures} + 1")
    set(failures ${count} PARENT_SCOPE)
  else()
    message("${RUN_NAME}: ok")
  endif()
endfunction()

run(NAME person EXIT 0
    OUT_HAS "RFC ${PerezLopezJuan_RFC}\n" "CURP ${PerezLopezJuan_CURP}\n"
    ARGS person --paternal "Pérez" --maternal "López" --given Juan --birth 1985-07-14
         --sex H --state JC)
run(NAME person_maternal_only EXIT 0
    OUT_HAS "RFC ${MaternalOnlyGomez_RFC}\n" "CURP ${MaternalOnlyGomez_CURP}\n"
    ARGS person --maternal=Gómez --given=Pedro --birth=1990-10-10 --sex=h --state=yn)
run(NAME person_bad_input EXIT 65
    ERR_HAS "--birth \"2001-02-29\" is not a day of the calendar" "--state must be one of"
    ARGS person --paternal X --given Y --birth 2001-02-29 --sex H --state XX)
run(NAME company_bad_input EXIT 65 ERR_HAS "--name is empty: the legal name is needed"
    ARGS company --name= --founded 1995-03-01)
run(NAME explain_bad_input EXIT 65 ERR_HAS "--given is empty: the given names are needed"
    ARGS explain --paternal X --given= --birth 1985-07-14 --sex H --state JC)
run(NAME company EXIT 0
    OUT_HAS "RFC ${ProductosDeLaCosta_RFC}\n"
    ARGS company --name "Productos de la Costa, S.A. de C.V." --founded 1995-03-01)
run(NAME batch_file EXIT 2 OUT people.expected.csv.in ARGS batch people.csv)
run(NAME batch_stdin EXIT 2 STDIN people.csv OUT people.expected.csv.in ARGS batch -)
run(NAME batch_cp1252 EXIT 0 OUT people-cp1252.expected.csv.in
    ARGS batch --encoding cp1252 people-cp1252.csv)
run(NAME batch_missing_file EXIT 64 ERR_HAS "cannot open" ARGS batch no-such-file.csv)
string(SUBSTRING ${ProductosDeLaCosta_RFC} 1 12 issued_company_rfc)
run(NAME validate_good EXIT 0
    OUT_HAS "${PerezLopezJuan_RFC}: valid RFC of a person"
            "${issued_company_rfc}: valid RFC of a legal entity"
            "${PerezLopezJuan_CURP}: valid CURP"
    ARGS validate ${PerezLopezJuan_RFC} ${issued_company_rfc} ${PerezLopezJuan_CURP})
run(NAME validate_bad EXIT 1
    OUT_HAS "${PerezLopezJuan_RFC}: valid"
            "PELJ8507142A4: invalid RFC of a person: the check character is 4"
            "ABC: invalid key: has 3 characters"
    ARGS validate ${PerezLopezJuan_RFC} PELJ8507142A4 ABC)
run(NAME explain_person EXIT 0
    OUT_HAS "Typed: paternal \"Pérez\", maternal \"López\", given \"Juan\""
            "RFC ${PerezLopezJuan_RFC}" "homoclave text: \"PEREZ LOPEZ JUAN\""
            "pair sum 3043, last three digits 043 = 34 x 1 + 9: homoclave 2A"
            "check sum over PELJ8507142A (weights 13 to 2): 1128, remainder 6"
            "CURP ${PerezLopezJuan_CURP}"
            "check sum over PELJ850714HJCRPN0 (weights 18 to 2): 2281"
    ARGS explain --paternal "Pérez" --maternal "López" --given Juan --birth 1985-07-14
         --sex H --state JC)
run(NAME explain_masked EXIT 0
    OUT_HAS "CACA is an inconvenient word: the fourth letter becomes X"
            "RFC ${InconvenientCaceres_RFC}"
    ARGS explain --paternal "Cáceres" --maternal Castro --given Ana --birth 1988-08-08
         --sex M --state NE)
run(NAME explain_company EXIT 0
    OUT_HAS "RFC ${ProductosDeLaCosta_RFC}" "company-type ending removed: \"SA DE CV\""
            "last three digits 674 = 34 x 19 + 28: homoclave KU"
    ARGS explain --name "Productos de la Costa, S.A. de C.V." --founded 1995-03-01)
run(NAME help EXIT 0
    OUT_HAS "ixtarolo-cli batch" "kind,paternal,maternal,given,company,date,sex,state"
            "Exit codes" "64" "65"
    ARGS --help)
run(NAME no_command EXIT 64 ERR_HAS "no command given" ARGS)
run(NAME unknown_command EXIT 64 ERR_HAS "unknown command" ARGS persona)
run(NAME missing_option EXIT 64 ERR_HAS "--state is missing"
    ARGS person --given G --birth 1985-07-14 --sex H)

# Spreadsheet exports: a UTF-8 mark before a quoted header, semicolons between the fields.
run(NAME batch_semicolon_marked EXIT 2 OUT people-semicolon.expected.csv.in
    ARGS batch people-semicolon.csv)
run(NAME batch_semicolon_stdin EXIT 2 STDIN people-semicolon.csv
    OUT people-semicolon.expected.csv.in ARGS batch - --no-progress)
run(NAME batch_directory EXIT 64 ERR_HAS "cannot open .: Is a directory" ARGS batch .)
run(NAME validate_issued EXIT 0
    OUT_HAS "DIÑ010101AB2: valid RFC of a legal entity" "AB&010101AB2: valid RFC of a legal entity"
    ARGS validate DIÑ010101AB2 AB&010101AB2)

# The README's examples of rules that differ from other calculators, as explain gives them;
# the README must show the same keys.
file(READ ${README} readme)
function(readme_example)
  cmake_parse_arguments(EXAMPLE "" "NAME" "OUT_HAS;ARGS" ${ARGN})
  foreach(text IN LISTS EXAMPLE_OUT_HAS)
    string(REGEX REPLACE "^[A-Z]+ " "" key "${text}")
    string(FIND "${readme}" "${key}" at)
    if(at EQUAL -1)
      message("${EXAMPLE_NAME}: README.md lacks ${key}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
  run(NAME ${EXAMPLE_NAME} EXIT 0 OUT_HAS ${EXAMPLE_OUT_HAS} ARGS explain ${EXAMPLE_ARGS})
  set(failures ${failures} PARENT_SCOPE)
endfunction()
readme_example(NAME readme_ma OUT_HAS "RFC ${MaAsAName_RFC}"
    ARGS --paternal "Hernández" --maternal "López" --given "Ma. Luisa" --birth 1980-05-17
         --sex M --state DF)
readme_example(NAME readme_maria OUT_HAS "RFC ${MariaLuisa_RFC}"
    ARGS --paternal "Hernández" --maternal "López" --given "María Luisa" --birth 1980-05-17
         --sex M --state DF)
readme_example(NAME readme_two_letters OUT_HAS "RFC ${TwoLetterPaternal_RFC}"
    ARGS --paternal Ng --maternal Wong --given Luisa --birth 1977-11-21 --sex M --state TC)
readme_example(NAME readme_one_letter OUT_HAS "RFC ${OneLetterPaternal_RFC}"
    ARGS --paternal O --maternal Ruiz --given Ana --birth 1970-01-09 --sex M --state NE)
readme_example(NAME readme_enye
    OUT_HAS "RFC ${EnyeFirstInSurname_RFC}" "CURP ${EnyeFirstInSurname_CURP}"
    ARGS --paternal "Ñúñez" --maternal Ruiz --given Ana --birth 1970-01-09 --sex M --state NE)
readme_example(NAME readme_company_words OUT_HAS "RFC ${WordsOthersLeaveOut_RFC}"
    ARGS --name "Compañía Minera para el Desarrollo, S.A. de C.V." --founded 2003-06-10)

# Every command on a full disk: a message with its reason and a failure, never a silent
# success.
set(full_disk_message "the output could not be written: No space left on device")
run(NAME validate_full_disk EXIT 2 FULL_DISK ERR_HAS ${full_disk_message}
    ARGS validate ${PerezLopezJuan_RFC})
run(NAME person_full_disk EXIT 2 FULL_DISK ERR_HAS ${full_disk_message}
    ARGS person --paternal "Pérez" --given Juan --birth 1985-07-14 --sex H --state JC)
run(NAME company_full_disk EXIT 2 FULL_DISK ERR_HAS ${full_disk_message}
    ARGS company --name Acme --founded 1999-12-31)
run(NAME explain_full_disk EXIT 2 FULL_DISK ERR_HAS ${full_disk_message}
    ARGS explain --name Acme --founded 1999-12-31)
run(NAME help_full_disk EXIT 2 FULL_DISK ERR_HAS ${full_disk_message} ARGS --help)
run(NAME batch_full_disk EXIT 2 FULL_DISK ERR_HAS ${full_disk_message} ARGS batch people.csv)

# A reader that goes away: on Windows the write fails (the native program ends by SIGPIPE, as
# Unix programs do), and the message names a broken pipe.
if(EMULATOR)
  string(REPEAT "person,Perez,Lopez,Juan,,1985-07-14,H,JC\n" 20000 rows)
  file(WRITE ${WORK}/many.csv "kind,paternal,maternal,given,company,date,sex,state\n${rows}")
  execute_process(COMMAND ${EMULATOR} ${CLI} batch - --jobs 2
                  COMMAND head -c 1
                  INPUT_FILE ${WORK}/many.csv
                  OUTPUT_QUIET
                  ERROR_VARIABLE err
                  RESULTS_VARIABLE codes)
  list(GET codes 0 code)
  string(FIND "${err}" "the output could not be written: Broken pipe" at)
  if(NOT code EQUAL 2 OR at EQUAL -1)
    message("closed_pipe: exit ${code}, expected 2 and a broken pipe:\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} end-to-end checks failed; their output is in ${WORK}")
endif()
file(REMOVE_RECURSE ${WORK})
