// flotsam_model.cpp -- the model of Flotsam's frames.
#include "examples/flotsam/tests/flotsam_model.h"
