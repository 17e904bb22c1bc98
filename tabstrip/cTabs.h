// One tab of the tab strip: its caption, width and picture, and where the last
// drawing put it.
#pragma once

#include "platform/forms/Picture.h"

#include <QString>

#include <cstdint>

namespace tabstrip {

struct cTabs {
    QString TabCaption;
    int32_t TabLeft = 0;
    int32_t TabTop = 0;
    int32_t TabWidth = 0;
    int32_t TabHeight = 0;
    platform::forms::Picture TabPicture; // also known as TabIcon
};

} // namespace tabstrip
