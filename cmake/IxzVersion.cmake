# Reads the version from common/version/version.h, the one place that holds it, before project().
# Sets IXZ_VERSION (dotted, for CMake and the file names) and IXZ_VERSION_TEXT (what the About
# box shows), and stops if the header's forms disagree with its four numbers.
set(ixz_version_header ${CMAKE_CURRENT_LIST_DIR}/../common/version/version.h)
file(STRINGS ${ixz_version_header} ixz_version_lines REGEX "^#define IXZ_VERSION_")
foreach(ixz_line IN LISTS ixz_version_lines)
  if(ixz_line MATCHES "^#define IXZ_VERSION_([A-Z]+) +(.+)$")
    set(ixz_key ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" ixz_value)
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" ixz_value "${ixz_value}")
    set(ixz_version_${ixz_key} "${ixz_value}")
  endif()
endforeach()
set(IXZ_VERSION
    "${ixz_version_MAJOR}.${ixz_version_MINOR}.${ixz_version_PATCH}.${ixz_version_BUILD}")
set(IXZ_VERSION_TEXT "${ixz_version_TEXT}")
string(REPLACE "." "," ixz_fixed "${IXZ_VERSION}")
if(NOT IXZ_VERSION STREQUAL ixz_version_DOTTED OR NOT ixz_fixed STREQUAL ixz_version_FIXED
   OR NOT IXZ_VERSION_TEXT MATCHES "^${ixz_version_MAJOR},0*${ixz_version_MINOR},0*${ixz_version_PATCH},0*${ixz_version_BUILD}$")
  message(FATAL_ERROR "${ixz_version_header}: the version's forms disagree: "
          "${IXZ_VERSION}, ${ixz_version_DOTTED}, ${ixz_version_FIXED}, ${IXZ_VERSION_TEXT}")
endif()
