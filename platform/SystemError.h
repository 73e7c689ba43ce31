#pragma once
// The reason a call into the system, or into a library that writes through it, failed.

#include <system_error>

// The error the last failed call left in errno; one that left errno unset counts as an
// input/output error, so that a failure is never taken for success. Clear errno before the call
// whose failure is asked about.
std::error_code LastSystemError();
