/*
 * Defines one command id, 200, apart from the ids in Fixture.h.
 */
#pragma once

#define ID_FIXTURE_COMMAND 200
