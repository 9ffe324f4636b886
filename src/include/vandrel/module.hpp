#pragma once

namespace vandrel {

// "vandrel-<version>-" and the build identifier of this edition.
const char* packageId() noexcept;

}  // namespace vandrel
