#pragma once

// Asked between archive entries whether the extraction is to stop.
class ICancelCheck
{
public:
    virtual ~ICancelCheck() = default;
    virtual bool isCancelled() = 0;
};
