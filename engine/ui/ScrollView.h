#pragma once
// ScrollView lives with the rest of the UI toolkit.
#include "engine/ui/Ui.h"
