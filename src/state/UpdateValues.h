#pragma once

#include "updates/UpdateOffer.h"
#include "updates/UpdateUrlPolicy.h"

// The update checker's values as the state hands them to the update sheets and the badge, and the rule
// an address passes before it goes to the browser. The views name them through here, never through the
// checker.
using ombrevalte::updates::UpdateNotice;
using ombrevalte::updates::UpdateOffer;

namespace updatevalues {
using ombrevalte::updates::isAllowedBrowserURL;
}
