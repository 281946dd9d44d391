#include "combat/ComportamientoUnidadHondero.h"

#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "troops/Unidad.h"

namespace {

// Once loaded the sling spins 7 to 52 updates before the stone may leave.
constexpr int32_t kHondaMinimo = 7;
constexpr int32_t kHondaVariacion = 45;
// Slingers look for opponents as a rigid formation does, whatever their own.
constexpr int32_t kValorBusquedaHonda = 1;

}  // namespace

void CComportamientoUnidadHondero::Actualizar() {
    if (TieneObjetivo()) {
        Combatir();
    }
    CComportamientoUnidad::Actualizar();
}

void CComportamientoUnidadHondero::Combatir() {
    TomarEstructuraAtacada();
    CEnte* ente = BuscarEnte(DarIdObjetivo());
    const CTropa* rival = DarTropaRival();
    if (SinBlancoUnidad(ente) && rival) {
        ente = BuscarBlancoDistancia(rival, true, kValorBusquedaHonda);
    }
    if (!BlancoUsable(ente, false)) {
        DejarDeAtacar();
        return;
    }
    CombatirADistancia(ente);
    GolpearEnPose(false);
    if ((DarFlags() & FLAG_COMPORTAMIENTO_HONDA) != 0 && --cuentaHonda <= 0) {
        PonerFlag(FLAG_COMPORTAMIENTO_HONDA, false);
    }
}

int CComportamientoUnidadHondero::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, &cuentaHonda);
}

int CComportamientoUnidadHondero::Init(CUnidad* nuevaUnidad) {
    const int resultado = CComportamientoUnidad::Init(nuevaUnidad);
    cuentaHonda = 0;
    return resultado;
}

// The sling is loaded: it spins, and holds the shot (DispararObjetivo waits on the flag) for a
// drawn number of updates.
void CComportamientoUnidadHondero::ArmaPreparada() {
    if (CCuerpoUnidad* cuerpo = DarUnidad() ? DarUnidad()->DarCuerpo() : nullptr) {
        cuerpo->Apuntar();
    }
    PonerFlag(FLAG_COMPORTAMIENTO_HONDA, true);
    cuentaHonda = AleatorioEntero(kHondaVariacion) + kHondaMinimo;
    PonerFlag(FLAG_COMPORTAMIENTO_ARMA_CARGADA, true);
}
