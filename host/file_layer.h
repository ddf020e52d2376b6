// The host's file layer: plain files over C stdio, the compressed container over zlib, and the cipher.
#pragma once

#include <cstdint>

#include "qzv/host_system.h"

namespace qzv::host {

// Fills the file layer's slots of the system record.
void install_file_layer(HostSystem& system);

// The bytes that the readers of compressed files have inflated since the program started: what reading them has
// cost, as a count that does not depend on the machine.
std::uint64_t inflated_bytes();

}  // namespace qzv::host
