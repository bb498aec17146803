// flotsam_model.h -- what Flotsam's frames must show, worked out from its pictures rather than drawn
// by the engine.
#pragma once
