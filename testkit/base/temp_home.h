#pragma once

#include "platform/home.h"

namespace gk::testkit {

/// An empty home that is deleted with this object.
class CTempHome : public CHome {
public:
    CTempHome();
    CTempHome(const CTempHome&) = delete;
    CTempHome& operator=(const CTempHome&) = delete;
    ~CTempHome();

    /// "GK_HOME=...", for the environment of a program that is to use it.
    std::string Variable() const { return "GK_HOME=" + Root().string(); }

    /// Makes it the home of this process, for code that asks the environment. Call it before any thread starts.
    void MakeCurrent() const;
};

}  // namespace gk::testkit
