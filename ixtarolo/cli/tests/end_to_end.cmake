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

# run(NAME name EXIT code [STDIN file] [OUT file] [OUT_HAS text...] [ERR_HAS text...] ARGS ...)
function(run)
  cmake_parse_arguments(RUN "" "NAME;EXIT;STDIN;OUT" "OUT_HAS;ERR_HAS;ARGS" ${ARGN})
  set(input_option "")
  if(RUN_STDIN)
    set(input_option INPUT_FILE ${FIXTURES}/${RUN_STDIN})
  endif()
  # Files are named relative to the fixtures folder: Wine reads absolute Unix paths wrongly.
  execute_process(COMMAND ${EMULATOR} ${CLI} ${RUN_ARGS}
                  WORKING_DIRECTORY ${FIXTURES}
                  ${input_option}
                  OUTPUT_FILE ${WORK}/${RUN_NAME}.out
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
    OUT_HAS "RFC PELJ8507142A5\n" "CURP PELJ850714HJCRPN09\n"
    ARGS person --paternal "Pérez" --maternal "López" --given Juan --birth 1985-07-14
         --sex H --state JC)
run(NAME person_maternal_only EXIT 0
    OUT_HAS "RFC GOPE901010CP7\n" "CURP XXGP901010HYNXMD00\n"
    ARGS person --maternal=Gómez --given=Pedro --birth=1990-10-10 --sex=h --state=yn)
run(NAME person_bad_input EXIT 2
    ERR_HAS "--birth \"2001-02-29\" is not a day of the calendar" "--state must be one of"
    ARGS person --paternal X --given Y --birth 2001-02-29 --sex H --state XX)
run(NAME company EXIT 0
    OUT_HAS "RFC -PCO950301KU1\n"
    ARGS company --name "Productos de la Costa, S.A. de C.V." --founded 1995-03-01)
run(NAME batch_file EXIT 2 OUT people.expected.csv ARGS batch people.csv)
run(NAME batch_stdin EXIT 2 STDIN people.csv OUT people.expected.csv ARGS batch -)
run(NAME batch_cp1252 EXIT 0 OUT people-cp1252.expected.csv
    ARGS batch --encoding cp1252 people-cp1252.csv)
run(NAME batch_missing_file EXIT 64 ERR_HAS "cannot open" ARGS batch no-such-file.csv)
run(NAME validate_good EXIT 0
    OUT_HAS "PELJ8507142A5: valid RFC of a person" "PCO950301KU1: valid RFC of a legal entity"
            "PELJ850714HJCRPN09: valid CURP"
    ARGS validate PELJ8507142A5 PCO950301KU1 PELJ850714HJCRPN09)
run(NAME validate_bad EXIT 1
    OUT_HAS "PELJ8507142A5: valid" "PELJ8507142A4: invalid RFC of a person: the check character is 4"
            "ABC: invalid key: has 3 characters"
    ARGS validate PELJ8507142A5 PELJ8507142A4 ABC)
run(NAME explain_person EXIT 0
    OUT_HAS "Typed: paternal \"Pérez\", maternal \"López\", given \"Juan\""
            "RFC PELJ8507142A5" "homoclave text: \"PEREZ LOPEZ JUAN\""
            "pair sum 3043, last three digits 043 = 34 x 1 + 9: homoclave 2A"
            "check sum over PELJ8507142A (weights 13 to 2): 1128, remainder 6"
            "CURP PELJ850714HJCRPN09"
            "check sum over PELJ850714HJCRPN0 (weights 18 to 2): 2281"
    ARGS explain --paternal "Pérez" --maternal "López" --given Juan --birth 1985-07-14
         --sex H --state JC)
run(NAME explain_masked EXIT 0
    OUT_HAS "CACA is an inconvenient word: the fourth letter becomes X" "RFC CACX8808087V7"
    ARGS explain --paternal "Cáceres" --maternal Castro --given Ana --birth 1988-08-08
         --sex M --state NE)
run(NAME explain_company EXIT 0
    OUT_HAS "RFC -PCO950301KU1" "company-type ending removed: \"SA DE CV\""
            "last three digits 674 = 34 x 19 + 28: homoclave KU"
    ARGS explain --name "Productos de la Costa, S.A. de C.V." --founded 1995-03-01)
run(NAME help EXIT 0
    OUT_HAS "ixtarolo-cli batch" "kind,paternal,maternal,given,company,date,sex,state"
            "Exit codes" "64"
    ARGS --help)
run(NAME no_command EXIT 64 ERR_HAS "no command given" ARGS)
run(NAME unknown_command EXIT 64 ERR_HAS "unknown command" ARGS persona)
run(NAME missing_option EXIT 64 ERR_HAS "--state is missing"
    ARGS person --given G --birth 1985-07-14 --sex H)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} end-to-end checks failed; their output is in ${WORK}")
endif()
file(REMOVE_RECURSE ${WORK})
