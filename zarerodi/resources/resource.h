/* Resource ids of the screen saver, read by windres and by the program. */
#pragma once

/* String table */
#define IDS_DESCRIPTION 1

/* Icon */
#define IDI_SAVER 100

/* Menu of the playing window and its commands */
#define IDM_MAIN 600

#define IDM_RESET 1000
#define IDM_EXIT 1010
#define IDM_AIR 1200
#define IDM_FAR 1210
#define IDM_BLUR 1220
#define IDM_DELAYED 1300
#define IDM_VIOLENT 1310
#define IDM_ABOUT 1400
