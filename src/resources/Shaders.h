#pragma once

// The pixel shaders, in the renderers' slot order: the slot's name, the
// resource id and the bytecode the build assembles from shaders/<stem>.psh.
// A new shader is its .psh file and one line here.
#define FOTIVA_PIXEL_SHADERS(X)                    \
    X(WIPE, 286, "ps286_wipe.cso")                 \
    X(MONO, 281, "ps281_mono.cso")                 \
    X(RIPPLE, 282, "ps282_ripple.cso")             \
    X(SCROLL, 283, "ps283_scroll.cso")             \
    X(COLOR_MATRIX, 277, "ps277_color_matrix.cso") \
    X(UNSHARP, 285, "ps285_unsharp.cso")           \
    X(MOSAIC2, 278, "ps278_mosaic2.cso")           \
    X(MOSAIC3, 279, "ps279_mosaic3.cso")           \
    X(MOSAIC4, 280, "ps280_mosaic4.cso")           \
    X(SPOTLIGHT, 284, "ps284_spotlight.cso")
