#pragma once

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

struct backing_store_struct;

// A progressive JPEG keeps every block's 64 coefficients until its output:
// 72 MB for an 18-megapixel photograph, all of it written over at the first
// scan. Decoded to a quarter or an eighth, the reduced transforms read only a
// few of them (the DC alone at an eighth). Such a decode keeps a strip of
// blocks whole and the rest in libjpeg's backing store, which this program
// holds in memory, row by row: of each block the coefficients its transform
// reads where they are not zero and, of the others, only whether they are
// non-zero, which is all the refining scans need to read their bits right.
// The output is the same to the bit.

// Asks a decompression of several scans (before it starts) to keep its
// coefficients so, when its output reads fewer than all of them. True if it
// will.
bool KeepCoefficientsCompactly(j_decompress_ptr cinfo);
bool KeepsCoefficientsCompactly(j_common_ptr cinfo);

// About the bytes libjpeg will take for the decompression's coefficients:
// none for an image of one scan, else the blocks whole or as kept compactly
// (with the strips held whole).
size_t KeptCoefficientBytes(j_decompress_ptr cinfo);

// libjpeg's memory functions for a decompression that keeps them compactly:
// the memory its arrays may take given the least they need (a strip each),
// and a store for one array.
size_t CompactStripBytes(size_t minimumBytes);
void OpenCompactStore(j_common_ptr cinfo, backing_store_struct* info, long bytes);
