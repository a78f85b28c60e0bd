// A source that names its header from its own folder.
#include "guarded_header.h"
