// What a troop read back from a saved game takes again from what was saved: the saved block holds
// what cannot be derived, and this derives the rest once every member is in place.
#include "ai/analysis/DatosIAMision.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/Civilizacion.h"
#include "troops/PropiedadIA.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/ITerrenoVisual.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// A packed vision cell: its column in the high 16 bits, its row in the low 16.
uint32_t ColumnaDe(int32_t celda) { return static_cast<uint32_t>(celda) >> 16; }
uint32_t FilaDe(int32_t celda) { return static_cast<uint32_t>(celda) & 0xFFFFu; }

// One more viewer of the cell. The count keeps its seven bits: a cell seen by 127 troops stays
// at 127 rather than wrapping into the seen-now bit.
uint8_t UnVisorMas(uint8_t celda) {
    if ((celda & kCeldaVistaAhora) == 0) {
        return kCeldaVistaAhora | 1;
    }
    const uint8_t cuenta = celda & kCuentaCelda;
    return kCeldaVistaAhora | (cuenta < kCuentaCelda ? cuenta + 1 : kCuentaCelda);
}

}  // namespace

int CTropa::RestablecerTrasCarga(CCivilizacion* nueva, CDatosIAMision* datosIA) {
    CMundo* mundo = DarMundo();
    CrearHabilidades();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    if (EstaSeleccionada() && interfaz) {
        interfaz->SeleccionarEnte(this, true);
    }
    CEnte* maquina = idMaquina != -1 && mundo ? mundo->DarTablaEntes().BuscarHandle(idMaquina)
                                              : nullptr;
    if (maquina && maquina->DarTipo() == TIPO_UNIDAD) {
        if (CCuerpoUnidad* cuerpo = static_cast<CUnidad*>(maquina)->DarCuerpo()) {
            cuerpo->ActualizarEnganches();
        }
    }
    if (nueva) {
        (void)nueva->RevelarCampoVision(
            CrearVector3(puntoVision[0], puntoVision[1], puntoVision[2]), radioVision,
            &celdasVision, &celdasMarcadas, banderasVision);
    }
    CCivilizacion* local = mundo ? mundo->DarCivilizacionLocal() : nullptr;
    if ((flags & FLAG_TROPA_REVELADA) != 0 && local && local->DarMapaVisibilidad()) {
        ContarVisionLocal(local->DarMapaVisibilidad());
    }
    if (datosIA) {
        AnyadirAGruposIA(&datosIA->DarRegistroGrupos());
    }
    return 0;
}

// Each cell of its sight counts once more in the map; cells outside the map are skipped.
void CTropa::ContarVisionLocal(CMapaVisibilidad* mapa) {
    ITerrenoVisual* terreno = mapa->DarTerreno();
    for (int i = 0; i < celdasVision.DarNumElementos(); i++) {
        const uint32_t columna = ColumnaDe(celdasVision[i]);
        const uint32_t fila = FilaDe(celdasVision[i]);
        if (fila >= static_cast<uint32_t>(mapa->DarAlto()) ||
            columna >= static_cast<uint32_t>(mapa->DarAncho())) {
            continue;
        }
        const int x = static_cast<int>(columna);
        const int z = static_cast<int>(fila);
        mapa->PonerCelda(x, z, UnVisorMas(mapa->DarCelda(x, z)));
        if (terreno && x < terreno->DarColumnas() && z < terreno->DarFilas()) {
            terreno->PonerCeldaVisible(x, z, true);
            terreno->MarcarCambiado();
        }
    }
}

void CTropa::AnyadirAGruposIA(CRegistroGrupos* registro) {
    for (const auto* nodo = propiedadesIA.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CPropiedadIA* propiedad = nodo->elemento;
        // A troop left out of a group for want of memory is only missed by the AI's group
        // orders.
        if (propiedad->DarTipo() == PROPIEDAD_GRUPO) {
            (void)registro->AnyadirTropa(DarHandle(), propiedad->DarNombre());
        }
    }
}
