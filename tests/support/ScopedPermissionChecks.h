#pragma once
// File permissions that bind root too, for the length of a scope, so that tests of read-only
// folders run where the tests run as root (CI does).

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Sets aside root's power to write and read where the permission bits forbid it (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH) on the calling thread, where the code under test works; puts it back at the
// end. Changes nothing for
// a user without that power.
class ScopedPermissionChecks {
 public:
  ScopedPermissionChecks() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~ScopedPermissionChecks() {
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  ScopedPermissionChecks(const ScopedPermissionChecks&) = delete;
  ScopedPermissionChecks& operator=(const ScopedPermissionChecks&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool lowered_ = false;
};
