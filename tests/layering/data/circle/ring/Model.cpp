#include "ring/Model.h"

#include "leaf/Text.h"
#include "ring/View.h"
