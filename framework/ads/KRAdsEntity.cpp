/*
 * Restarts the facade's ad countdown, or does nothing without a facade.
 */
#include "framework/ads/KRAdsEntity.h"

#include "framework/ads/KRAdsHandler.h"

namespace KR {

void KRAdsEntity::OnInterstitialEnd() {
    if (KRAdsHandler::Exists())
        KRAdsHandler::Instance()->ResetTimer(0);
}

}  // namespace KR
