// libjpeg reports a fatal error by calling back and never returning: the
// trap jumps back to the setjmp of the call that began the work, with the
// library's message kept for the log. Warnings (damaged data that the
// library works around) are counted, not fatal. Code between the setjmp and
// the jump must own nothing with a destructor: the jump skips them.
// No wx here.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JpegErrorTrap {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    long warnings = 0;

    // Installs the trap as the error manager of a (de)compressor not yet created.
    jpeg_error_mgr *Install()
    {
        jpeg_std_error(&manager);
        manager.error_exit = &JpegErrorTrap::Exit;
        manager.emit_message = &JpegErrorTrap::Emit;
        return &manager;
    }

private:
    static void Exit(j_common_ptr cinfo)
    {
        // The manager is the trap's first member.
        auto *trap = reinterpret_cast<JpegErrorTrap *>(cinfo->err);
        (*cinfo->err->format_message)(cinfo, trap->message);
        std::longjmp(trap->jump, 1);
    }
    static void Emit(j_common_ptr cinfo, int level)
    {
        if (level < 0)
            ++reinterpret_cast<JpegErrorTrap *>(cinfo->err)->warnings;
    }
};
