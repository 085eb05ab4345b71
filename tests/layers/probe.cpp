// Compiled in one library's context with one header (PROBE_INCLUDE) by the layer tests
// (cmake/tests/layers.cmake): it builds only when that library may see the header.
#include PROBE_INCLUDE

int layerProbe() { return 0; }
