// The module's identity: its package name, version and build identifier.
#include "vandrel/module.hpp"

namespace vandrel {

const char* packageId() noexcept {
  return VANDREL_PACKAGE_ID;
}

}  // namespace vandrel
