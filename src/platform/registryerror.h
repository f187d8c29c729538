#pragma once

#include <stdexcept>
#include <string>

namespace veltrano {

// The file-type association could not be read or written. The message is the
// one the user sees, e.g. "Failed to set data for ''"; kind() names the error
// in the "Application Error" box.
class RegistryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;

    static constexpr char KindName[] = "RegistryError";
    const char *kind() const noexcept { return KindName; }
};

} // namespace veltrano
