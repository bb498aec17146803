// sdl_present_device.h -- whether the machine has a device a GL driver could render on with a GPU:
// without one, GL can only run on the processor, and the GL driver need not be asked what it is.
#pragma once

#include <string>

// Whether the folders under root (the machine's own: "") show a GPU's render device: a DRM render
// node (dev/dri/renderD*) whose kernel driver is not a software one (vgem, vkms), NVIDIA's own
// device, or the GPU that WSL hands through.
bool GpuRenderDeviceUnder(const std::string& root);
