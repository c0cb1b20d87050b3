/*
 * Declares one class without a body; both of the ring's .cpp files include it.
 */
#pragma once

class CView;
