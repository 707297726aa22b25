#pragma once

#include "base/mourl.h"
#include "toolkit/core/moimage.h"

// The image of a resource address ("mogui:shadow.png", "dll:///...", "file:///..."),
// decoded once and kept in the image cache under the address's text. The toolkit's own
// pack is registered before the first read. A null image when the address has no data.
MoImage loadImage(const MoUrl &url);
