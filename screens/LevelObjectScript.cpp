#include "screens/LevelObjectScript.h"
