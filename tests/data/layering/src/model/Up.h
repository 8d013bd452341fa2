#include "model/PTDataModel.h"
#include "editor/ModelViewController.h"
