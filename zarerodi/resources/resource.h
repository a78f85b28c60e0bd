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

/* Controls of the configuration dialog, in template order */
#define IDC_EFFECTS_GROUP 1001
#define IDC_BLUR 1002
#define IDC_AIR 1003
#define IDC_FAR 1004
#define IDC_INTERVAL_GROUP 1005
#define IDC_DELAYED 1006
#define IDC_VIOLENT 1007
#define IDC_LIFE_LABEL 1008
#define IDC_LIFE 1009
#define IDC_LIFE_UPDOWN 1010
#define IDC_FIRE_GROUP 1011
#define IDC_SHELLS_LABEL 1012
#define IDC_SHELLS 1013
#define IDC_SHELLS_UPDOWN 1014
#define IDC_SPARKS_LABEL 1015
#define IDC_SPARKS 1016
#define IDC_SPARKS_UPDOWN 1017
#define IDC_POWER_LABEL 1018
#define IDC_POWER 1019
#define IDC_POWER_UPDOWN 1020
#define IDC_ABOUT 1021
#define IDC_SAVE 1022
#define IDC_CLOSE 1023
