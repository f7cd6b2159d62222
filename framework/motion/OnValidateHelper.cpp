/*
 * Reports true once per raised flag, clearing it before returning.
 */
#include "framework/motion/OnValidateHelper.h"

namespace Tesmoor {

bool OnValidateHelper::OnValidateCheck() {
    if (!m_validate)
        return false;
    m_validate = false;
    return true;
}

}  // namespace Tesmoor
