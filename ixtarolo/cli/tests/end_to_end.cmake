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

# Spreadsheet exports: a UTF-8 mark before a quoted header, semicolons between the fields.
run(NAME batch_semicolon_marked EXIT 2 OUT people-semicolon.expected.csv
    ARGS batch people-semicolon.csv)
run(NAME batch_semicolon_stdin EXIT 2 STDIN people-semicolon.csv OUT people-semicolon.expected.csv
    ARGS batch - --no-progress)
run(NAME batch_directory EXIT 64 ERR_HAS "cannot open .: Is a directory" ARGS batch .)
run(NAME validate_issued EXIT 0
    OUT_HAS "DIÑ010101AB2: valid RFC of a legal entity" "AB&010101AB2: valid RFC of a legal entity"
    ARGS validate DIÑ010101AB2 AB&010101AB2)

# The README's examples of rules that differ from other calculators, as explain gives them.
run(NAME readme_ma EXIT 0 OUT_HAS "RFC HELM8005177Q6"
    ARGS explain --paternal "Hernández" --maternal "López" --given "Ma. Luisa" --birth 1980-05-17
         --sex M --state DF)
run(NAME readme_maria EXIT 0 OUT_HAS "RFC HELL800517RT2"
    ARGS explain --paternal "Hernández" --maternal "López" --given "María Luisa"
         --birth 1980-05-17 --sex M --state DF)
run(NAME readme_two_letters EXIT 0 OUT_HAS "RFC NGWL7711214H9"
    ARGS explain --paternal Ng --maternal Wong --given Luisa --birth 1977-11-21 --sex M --state TC)
run(NAME readme_one_letter EXIT 0 OUT_HAS "RFC OXRA700109SM9"
    ARGS explain --paternal O --maternal Ruiz --given Ana --birth 1970-01-09 --sex M --state NE)
run(NAME readme_enye EXIT 0 OUT_HAS "RFC UERA700109G79" "CURP UERA700109MNEXZN02"
    ARGS explain --paternal "Ñúñez" --maternal Ruiz --given Ana --birth 1970-01-09 --sex M
         --state NE)
run(NAME readme_company_words EXIT 0 OUT_HAS "RFC -CMP030610RW0"
    ARGS explain --name "Compañía Minera para el Desarrollo, S.A. de C.V." --founded 2003-06-10)

# Every command on a full disk: a message and a failure, never a silent success.
set(full_disk_message "the output could not be written")
run(NAME validate_full_disk EXIT 2 FULL_DISK ERR_HAS ${full_disk_message}
    ARGS validate PELJ8507142A5)
run(NAME person_full_disk EXIT 2 FULL_DISK ERR_HAS ${full_disk_message}
    ARGS person --paternal "Pérez" --given Juan --birth 1985-07-14 --sex H --state JC)
run(NAME company_full_disk EXIT 2 FULL_DISK ERR_HAS ${full_disk_message}
    ARGS company --name Acme --founded 1999-12-31)
run(NAME explain_full_disk EXIT 2 FULL_DISK ERR_HAS ${full_disk_message}
    ARGS explain --name Acme --founded 1999-12-31)
run(NAME help_full_disk EXIT 2 FULL_DISK ERR_HAS ${full_disk_message} ARGS --help)
run(NAME batch_full_disk EXIT 2 FULL_DISK ERR_HAS ${full_disk_message} ARGS batch people.csv)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} end-to-end checks failed; their output is in ${WORK}")
endif()
file(REMOVE_RECURSE ${WORK})
