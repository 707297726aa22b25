#pragma once

// What the prompt window asks of the controller.
class ITaviUninstallControl
{
public:
    virtual ~ITaviUninstallControl() = default;
    virtual void startCheck() = 0;
};
