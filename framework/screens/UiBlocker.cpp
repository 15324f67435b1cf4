/*
 * Registers the blocker's class; its behaviour is inherited from PopupBase.
 */
#include "framework/screens/UiBlocker.h"

ENGINE_REGISTER(UiBlocker);
