// The reference page of a module: everything that it registers, as a game program sees it, in Markdown.
#pragma once

#include <string>

#include "qzv_host/host.h"

namespace qzv::reference {

std::string reference_page(const host::ModuleInfo& module);

}  // namespace qzv::reference
