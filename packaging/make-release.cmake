# Fills the release folder: strips the programs, zips them with their texts, makes the installer,
# sums them all.
#   cmake -DPROGRAMS=a;b;c -DTEXTS=d;e;f -DRELEASE_DIR=... -DVERSION=... -DSOURCE_DIR=... -DMAKENSIS=...
#         -DZIP=... -DOBJCOPY=... -DINSTALLER_SCRIPT=... -DVERSION_HEADER=... [-DSIGN_TOOL=...]
#         -P make-release.cmake
# Two runs on the same commit give the same bytes, wherever and whenever they run: the only
# time that goes in is SOURCE_DATE_EPOCH, the commit's time unless it is given.
# With SIGN_TOOL the programs, the uninstaller and the installer are signed by it.

if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "release: ${SOURCE_DIR} is no git checkout: set SOURCE_DATE_EPOCH")
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "release: SOURCE_DATE_EPOCH '${epoch}' is not a number of seconds")
endif()
# objcopy writes it as the PE time stamp; zip writes local DOS times, so make local time UTC.
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
set(ENV{TZ} UTC0)

set(zip_name ixtarolo-${VERSION}-win32.zip)
# Not plain "setup.exe": Windows loads compatibility shims by that name before the installer
# can guard which DLLs it loads.
set(setup_name ixtarolo-${VERSION}-setup.exe)

# Start empty, so that nothing from an earlier release lingers in the sums.
file(REMOVE_RECURSE ${RELEASE_DIR})
file(MAKE_DIRECTORY ${RELEASE_DIR})

function(sign file description)
  if(SIGN_TOOL)
    execute_process(COMMAND bash ${SIGN_TOOL} ${file} "${description}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endfunction()

set(names "")
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name ${program} NAME)
  # Debug information stays in the build folder: it names the build's paths and helps no user.
  # Section names are cut to eight letters, as Windows' own linker writes them: a long name
  # needs a string table behind the last section, the file then ends unaligned, and a signature
  # pads it, so that removing the signature would not give these bytes back.
  execute_process(
    COMMAND ${OBJCOPY} --strip-all --long-section-names=disable ${program} ${RELEASE_DIR}/${name}
    COMMAND_ERROR_IS_FATAL ANY)
  sign(${RELEASE_DIR}/${name} "${name}")
  list(APPEND names ${name})
endforeach()

# The times and modes the ZIP and the installer store are the commit's, not the build's.
list(TRANSFORM names PREPEND ${RELEASE_DIR}/ OUTPUT_VARIABLE paths)
file(CHMOD ${paths} PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The licence, the notices and the readme beside the programs, as texts that open anywhere
# without a network.
foreach(text IN LISTS TEXTS)
  get_filename_component(name ${text} NAME)
  file(COPY_FILE ${text} ${RELEASE_DIR}/${name})
  file(CHMOD ${RELEASE_DIR}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND names ${name})
endforeach()
execute_process(COMMAND touch -d @${epoch} -- ${names}
  WORKING_DIRECTORY ${RELEASE_DIR} COMMAND_ERROR_IS_FATAL ANY)

# -X: no extra fields, which would carry the owner's user and group ids and the file's other times.
execute_process(
  COMMAND ${ZIP} -q -X -9 ${zip_name} -- ${names}
  WORKING_DIRECTORY ${RELEASE_DIR}
  COMMAND_ERROR_IS_FATAL ANY)

# -WX: a warning from makensis (an unknown variable, a missing string) is a broken installer.
set(sign_define "")
if(SIGN_TOOL)
  set(sign_define "-DIXZ_SIGN_COMMAND=bash \"${SIGN_TOOL}\"")
endif()
# makensis keeps the time of each picture it puts into the installer: copies of the icon and
# pictures, dated at the commit, outside the release folder.
set(pictures_dir ${RELEASE_DIR}-pictures)
file(REMOVE_RECURSE ${pictures_dir})
file(MAKE_DIRECTORY ${pictures_dir})
set(pictures ixtarolo.ico installer-header.bmp installer-welcome.bmp)
foreach(picture IN LISTS pictures)
  file(COPY_FILE ${SOURCE_DIR}/ixtarolo/resources/${picture} ${pictures_dir}/${picture})
endforeach()
execute_process(COMMAND touch -d @${epoch} -- ${pictures}
  WORKING_DIRECTORY ${pictures_dir} COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND ${MAKENSIS} -V2 -WX -INPUTCHARSET UTF8
    -DIXZ_VERSION_H=${VERSION_HEADER}
    -DIXZ_PICTURES=${pictures_dir}
    -DIXZ_STAGE=${RELEASE_DIR}
    -DIXZ_OUTFILE=${RELEASE_DIR}/${setup_name}
    ${sign_define}
    ${INSTALLER_SCRIPT}
  COMMAND_ERROR_IS_FATAL ANY)
sign(${RELEASE_DIR}/${setup_name} "Ixtarolo ${VERSION} Setup")

# The format of sha256sum, so that `sha256sum -c SHA256SUMS` checks a download.
set(sums "")
foreach(name IN LISTS names ITEMS ${zip_name} ${setup_name})
  file(SHA256 ${RELEASE_DIR}/${name} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${RELEASE_DIR}/SHA256SUMS.part "${sums}")
file(RENAME ${RELEASE_DIR}/SHA256SUMS.part ${RELEASE_DIR}/SHA256SUMS)
execute_process(COMMAND touch -d @${epoch} -- ${zip_name} ${setup_name} SHA256SUMS
  WORKING_DIRECTORY ${RELEASE_DIR} COMMAND_ERROR_IS_FATAL ANY)
