#pragma once

// Included by the circle, includes nothing back: no part of it.
class CText;
