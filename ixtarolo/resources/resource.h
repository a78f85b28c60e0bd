/* Resource ids of ixtarolo, read by windres and by the program. */
#pragma once

#define IDI_CALCULATOR 500
#define IDR_ABOUT_PICTURE 600
