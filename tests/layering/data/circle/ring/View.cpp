#include "ring/View.h"

#include "ring/Model.h"
#include <windows.h>
