#pragma once
// What the application start leaves for the render side to read: the display device, which the
// world hands to the scenery, and whether the hardware cursor is in use, which the render
// statistics name.
class CDisplayDevice;

struct TDatosAplicacion {
    CDisplayDevice* displayDevice = nullptr;
    bool cursorHardware = false;
};

// The record as the shell stands now: no device before the start and after the end, and the
// software cursor while the cursor manager draws it itself.
TDatosAplicacion DarDatosAplicacion();
