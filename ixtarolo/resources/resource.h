/* Resource ids of ixtarolo, read by windres and by the program. */
#ifndef IXTAROLO_RESOURCES_RESOURCE_H
#define IXTAROLO_RESOURCES_RESOURCE_H

#define IDI_CALCULATOR 500
#define IDR_ABOUT_PICTURE 600

#endif
