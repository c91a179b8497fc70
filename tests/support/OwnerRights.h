#pragma once

#include <linux/capability.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the thread that made it is held to the rights files and
// folders give their owner, group and others, as an ordinary user is: a
// superuser's power to read, write and enter whatever it likes is set aside
// (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH leave the thread's effective
// capabilities, and access() follows them rather than taking them back).
// So a test that takes the right to read a file or a folder away (chmod)
// finds it refused even when the tests run as root. For an ordinary user
// nothing changes. The capabilities come back when it ends.
//
// Tests call holds() and skip when it is false: a superuser whose
// capabilities cannot be changed (a container that forbids it) keeps every
// right, and the fault cannot be made.
class OwnerRights
{
public:
    OwnerRights()
    {
        if (::geteuid() != 0) {
            holds_ = true;
            return;
        }
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        const int bits = ::prctl(PR_GET_SECUREBITS);
        if (bits < 0)
            return;
        savedBits_ = bits;
        if (::prctl(PR_SET_SECUREBITS, bits | SECBIT_NO_SETUID_FIXUP) != 0)
            return;
        bitsSet_ = true;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        if (::syscall(SYS_capset, &header_, reduced) != 0)
            return;
        capsSet_ = true;
        holds_ = true;
    }
    ~OwnerRights()
    {
        if (capsSet_)
            (void)::syscall(SYS_capset, &header_, saved_);
        if (bitsSet_)
            (void)::prctl(PR_SET_SECUREBITS, savedBits_);
    }
    OwnerRights(const OwnerRights&) = delete;
    OwnerRights& operator=(const OwnerRights&) = delete;

    // Whether rights taken away by chmod are in force for this thread.
    [[nodiscard]] bool holds() const { return holds_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    int savedBits_ = 0;
    bool bitsSet_ = false;
    bool capsSet_ = false;
    bool holds_ = false;
};
