/*
 * Passes the dying object's address to the updater, which only compares it.
 */
#include "framework/time/ICustomUpdate.h"

#include "framework/time/CustomUpdater.h"

ICustomUpdate::~ICustomUpdate() { CustomUpdater::ForgetDestroyed(this); }
