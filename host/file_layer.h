// The host's file layer: plain files over C stdio, the compressed container over zlib, and the cipher.
#pragma once

#include "qzv/host_system.h"

namespace qzv::host {

// Fills the file layer's slots of the system record.
void install_file_layer(HostSystem& system);

}  // namespace qzv::host
