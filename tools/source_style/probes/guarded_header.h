// A header that keeps the old include guard.
#ifndef GUARDED_HEADER_H
#define GUARDED_HEADER_H

#endif
