// A troop hidden in a closed forest: kept hidden from the other players, and its surprise attack
// on the nearest troop not allied within reach.
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Troops this close are looked at for the surprise attack.
constexpr float kRadioSorpresa = 10.0f;

}  // namespace

// Leaves troops of the local civilization untouched. The others are hidden, unless the debug flag
// asks to see them, and get the forest flag in both cases, which AtaqueSorpresaOculta requires.
void CTropa::ActualizarOcultacion() {
    CMundo* mundo = DarMundo();
    if (!mundo || civilizacion == mundo->DarCivilizacionLocal()) {
        return;
    }
    const IModoJuego* modo = mundo->DarModoJuego();
    const bool ocultar =
        !(modo && FlagDepuracion(modo->DarFlagsDepuracion(), DEPURACION_VER_OCULTAS));
    // The flag is read here as the troop being shown, so PonerOculta is called only when the
    // wanted state differs from the present one.
    if (((flags & FLAG_TROPA_MOVER_OCUPADA) != 0) == ocultar) {
        PonerOculta(ocultar);
    }
    flags |= FLAG_TROPA_OCULTA_BOSQUE;
}

// Needs the forest flag, the ability's definition and a map; otherwise no order is given.
void CTropa::AtaqueSorpresaOculta() {
    const TDefHabilidad* sorpresa = BuscarDefHabilidad(NombreInterno("ATAQUE_SORPRESA"));
    CMapaLogico* mapa = DarMapa();
    if ((flags & FLAG_TROPA_OCULTA_BOSQUE) == 0 || !sorpresa || !mapa) {
        return;
    }
    const float rango2 = sorpresa->rangoMaximo * sorpresa->rangoMaximo;
    CListaEntes cercanas;
    mapa->BuscarTropasEnRadio(DarPosicion2D(), &cercanas, kRadioSorpresa);
    const CEnte* elegida = nullptr;
    // Starting from the squared range makes one comparison do both jobs. With range 6 the start is
    // 36: a troop at 25 is taken, one at 16 replaces it, and one at 40 is refused. On equal
    // distances the first found stays.
    float mejor = rango2;
    for (const CListaEntes::TNodo* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEnte* otra = nodo->elemento;
        if (CivilizacionesAliadas(otra->DarCivilizacion(), civilizacion)) {
            continue;
        }
        const TVector2D a = DarPosicion2D();
        const TVector2D b = otra->DarPosicion2D();
        const float distancia2 = (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
        if (distancia2 < mejor) {
            mejor = distancia2;
            elegida = otra;
        }
    }
    if (elegida) {
        (void)OrdenAtacar(elegida, 0, 0);
    }
}
