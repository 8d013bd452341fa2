#include "model/PTDataModel.h"
