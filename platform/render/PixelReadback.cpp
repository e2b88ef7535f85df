/*
 * Holds one process-wide reader pointer, null until SetCurrent stores one; the reader is not owned
 * here.
 */
#include "PixelReadback.h"

namespace ec {

namespace {
PixelReadback*& CurrentReader() {
    static PixelReadback* reader = nullptr;
    return reader;
}
} // namespace

PixelReadback* PixelReadback::Current() {
    return CurrentReader();
}
void PixelReadback::SetCurrent(PixelReadback* r) {
    CurrentReader() = r;
}

} // namespace ec
