/*
 * Turns errno into a generic error code, never a zero one.
 */
#include "platform/SystemError.h"

#include <cerrno>

std::error_code LastSystemError() { return {errno != 0 ? errno : EIO, std::generic_category()}; }
