#include "platform/text/cp437.h"

#include "platform/console/console.h"
