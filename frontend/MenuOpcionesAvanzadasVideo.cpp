/*
 * Edits single bits of one flags word through a table that pairs each box with its bit. The sense
 * is inverted in both directions: MarcarFlags checks a box for a clear bit, and Salir clears the
 * bit for a checked box. Atras restores the whole word from the snapshot.
 */
#include "frontend/MenuOpcionesAvanzadasVideo.h"

#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"

namespace {

// Each box and the start flag it clears when checked.
struct TCasillaD3D {
    const char* nombre;
    uint32_t bit;
};

constexpr TCasillaD3D kCasillas[] = {
    {"CHK_COLORCURSOR", 0x4},
    {"CHK_HWCURSOR", 0x2},
    {"CHK_HQTEXTURES", 0x80},
    {"CHK_FLIPFULLSCREEN", 0x100},
};

}  // namespace

void CMenuOpcionesAvanzadasVideo::MarcarFlags(uint32_t flags) const {
    for (const TCasillaD3D& casilla : kCasillas) {
        Marcar(casilla.nombre, (flags & casilla.bit) == 0);
    }
}

void CMenuOpcionesAvanzadasVideo::CargarControles() {
    MarcarFlags(DarConfiguracion()->FLAGS_INIT_D3D);
}

void CMenuOpcionesAvanzadasVideo::TomarInstantanea() {
    instantanea = DarConfiguracion()->FLAGS_INIT_D3D;
}

void CMenuOpcionesAvanzadasVideo::Salir() {
    uint32_t& flags = DarConfiguracion()->FLAGS_INIT_D3D;
    for (const TCasillaD3D& casilla : kCasillas) {
        // Bits without a box keep their value. With flags 0x84, a checked "CHK_HQTEXTURES" leaves
        // 0x04, while an unchecked one keeps 0x80 set.
        flags = Marcado(casilla.nombre) ? flags & ~casilla.bit : flags | casilla.bit;
    }
}

void CMenuOpcionesAvanzadasVideo::Atras() {
    DarConfiguracion()->FLAGS_INIT_D3D = instantanea;
}

void CMenuOpcionesAvanzadasVideo::Defecto() {
    const uint32_t detectados = DarServiciosShell()->DarFlagsD3DDetectados();
    MarcarFlags(detectados);
    DarConfiguracion()->FLAGS_INIT_D3D = detectados;
}
