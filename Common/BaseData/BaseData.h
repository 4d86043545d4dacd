#pragma once
// The whole page model in one include.

#include "Common/BaseData/DataTypes.h"
#include "Common/BaseData/Geometry.h"
#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/TextTree.h"
#include "Common/BaseData/Tables.h"
