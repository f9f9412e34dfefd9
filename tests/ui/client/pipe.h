#pragma once

#include <string_view>

#include <unistd.h>

#include "platform/file.h"

namespace gk::testkit {

struct Pipe {
    Pipe() {
        int ends[2];
        if (pipe(ends) != 0) ThrowSystemError("pipe");
        reading = CDescriptor(ends[0]);
        writing = CDescriptor(ends[1]);
    }

    void Write(std::string_view text) const { WriteAll(writing, text, "pipe"); }

    CDescriptor reading;
    CDescriptor writing;
};

}  // namespace gk::testkit
