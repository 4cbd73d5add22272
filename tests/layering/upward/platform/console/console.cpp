#include "platform/console/console.h"

#include "platform/text/cp437.h"
#include "shell/working_set.h"
