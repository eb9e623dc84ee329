// Root passes every file permission check, so a test of a folder or file that may not be written
// would prove nothing when run as root (as CI runs). While an object of this class lives, the
// calling thread, and every thread it starts, is held to the permission bits as any owner is: the
// capabilities that override them leave its effective set. Capabilities belong to a thread, so the
// rest of the process keeps them, and the destructor gives them back. Without those capabilities
// (an ordinary account) it does nothing.
#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test_support {

class PermissionChecksApply {
public:
    PermissionChecksApply() {
        if (!Read()) return;
        saved_[0] = data_[0];
        saved_[1] = data_[1];
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) data_[cap / 32].effective &= ~(1u << (cap % 32));
        applies_ = Write(data_);
        dropped_ = applies_;
    }
    ~PermissionChecksApply() {
        if (dropped_) Write(saved_);
    }
    PermissionChecksApply(const PermissionChecksApply&) = delete;
    PermissionChecksApply& operator=(const PermissionChecksApply&) = delete;

    // False only when the checks are overridden and that could not be undone.
    bool Applies() const { return applies_ || !Overridden(); }

private:
    bool Read() {
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capget, &header_, data_) == 0;
    }
    bool Write(__user_cap_data_struct* data) {
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capset, &header_, data) == 0;
    }
    static bool Overridden() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct now[2] = {};
        if (syscall(SYS_capget, &header, now) != 0) return geteuid() == 0;
        return (now[0].effective & (1u << CAP_DAC_OVERRIDE)) != 0;
    }

    __user_cap_header_struct header_{};
    __user_cap_data_struct data_[2] = {};
    __user_cap_data_struct saved_[2] = {};
    bool applies_ = false;
    bool dropped_ = false;
};

}  // namespace test_support
