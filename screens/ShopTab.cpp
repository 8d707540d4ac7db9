#include "screens/ShopTab.h"
