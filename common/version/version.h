/* The one place for the version and maker data of both programs.
   Read by the resource scripts (windres), by the programs, by the installer script and by
   CMake (cmake/IxzVersion.cmake), so keep it to plain #defines of numbers and strings. */
#pragma once

#define IXZ_VERSION_MAJOR 1
#define IXZ_VERSION_MINOR 2012
#define IXZ_VERSION_PATCH 4
#define IXZ_VERSION_BUILD 2
/* For VERSIONINFO FILEVERSION / PRODUCTVERSION. */
#define IXZ_VERSION_FIXED 1,2012,4,2
/* The text form the programs have always shown. */
#define IXZ_VERSION_TEXT "1,2012,04,02"
/* The dotted form Windows shows in "Apps and features". */
#define IXZ_VERSION_DOTTED "1.2012.4.2"

#define IXZ_PUBLISHER "Talleres Ixtarolo"
#define IXZ_COPYRIGHT "Copyright (C) 2012 Talleres Ixtarolo"
/* The maker's address: opened by the calculator's About link and shown in its label, named in
   the saver's About boxes, the version data ("Comments") and Apps and features. A publisher sets
   its own web site here, for example "https://www.example.com/ixtarolo/" (see the README's
   Release section). A name without "://" is a file beside the programs: by default the README
   that the ZIP and the installer put there, which opens without a network. */
#define IXZ_MAKER_SITE "README.txt"

#define IXZ_CALCULATOR_NAME "Ixtarolo"
#define IXZ_SAVER_NAME "Solavintra Vuzivivi"
