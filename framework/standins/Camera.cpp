/*
 * Registers Camera with the engine; its background colour accessors are inline in the header.
 */
#include "framework/standins/Camera.h"

ENGINE_REGISTER(Camera);
