#include "actors/WayPoint.h"
