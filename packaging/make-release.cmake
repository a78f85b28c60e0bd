# Fills the release folder: copies the programs, zips them, makes the installer, sums them all.
#   cmake -DPROGRAMS=a;b;c -DRELEASE_DIR=... -DZIP_NAME=... -DSETUP_NAME=... -DMAKENSIS=...
#         [-DSTRIP=...] -DINSTALLER_SCRIPT=... -DVERSION_HEADER=... -P make-release.cmake

# Start empty, so that nothing from an earlier release lingers in the sums.
file(REMOVE_RECURSE ${RELEASE_DIR})
file(MAKE_DIRECTORY ${RELEASE_DIR})

set(names "")
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name ${program} NAME)
  file(COPY_FILE ${program} ${RELEASE_DIR}/${name})
  if(STRIP)
    # Symbols help debugging, not users.
    execute_process(COMMAND ${STRIP} --strip-all ${RELEASE_DIR}/${name} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  list(APPEND names ${name})
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP_NAME} --format=zip -- ${names}
  WORKING_DIRECTORY ${RELEASE_DIR}
  COMMAND_ERROR_IS_FATAL ANY)

# -WX: a warning from makensis (an unknown variable, a missing string) is a broken installer.
execute_process(
  COMMAND ${MAKENSIS} -V2 -WX -INPUTCHARSET UTF8
    -DIXZ_VERSION_H=${VERSION_HEADER}
    -DIXZ_STAGE=${RELEASE_DIR}
    -DIXZ_OUTFILE=${RELEASE_DIR}/${SETUP_NAME}
    ${INSTALLER_SCRIPT}
  COMMAND_ERROR_IS_FATAL ANY)

# The format of sha256sum, so that `sha256sum -c SHA256SUMS` checks a download.
set(sums "")
foreach(name IN LISTS names ITEMS ${ZIP_NAME} ${SETUP_NAME})
  file(SHA256 ${RELEASE_DIR}/${name} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${RELEASE_DIR}/SHA256SUMS.part "${sums}")
file(RENAME ${RELEASE_DIR}/SHA256SUMS.part ${RELEASE_DIR}/SHA256SUMS)
