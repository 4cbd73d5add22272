#include "platform/console/console.h"

#include "platform/text/cp437.h"
