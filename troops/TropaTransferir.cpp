// Soldiers passing from one troop to another, whether the troop may move, which way it faces and
// where behind it a soldier taken out can stand.
#include <algorithm>
#include <cmath>

#include "base/Geometria.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

constexpr float kSextoPi = kPi / 6.0f;
constexpr int kIntentosPuntoDetras = 9;
// The machine's offset behind the troop: the unit definitions do not give it yet.
constexpr float kDesplazamientoMaquina = 0.0f;

float Normalizar(float angulo) {
    NormalizarAnguloPi(&angulo);
    return angulo;
}

}  // namespace

void CTropa::TransferirUnidades(int32_t n, CTropa* otra) {
    const int32_t cuenta = unidades.DarNumElementos();
    if (!otra || otra == this || cuenta == 0) {
        return;
    }
    n = std::min(n, numUnidadesFormacion);
    const int32_t manaAntes = mana;
    const int32_t manaPorUnidad = manaAntes / cuenta;
    int32_t movidas = 0;
    for (int32_t i = 0; i < n; i++) {
        CUnidad* primera = DarUnidad(0);
        // A special soldier at the head stays, and so does everybody behind it.
        if (!primera || primera->EsEspecial()) {
            continue;
        }
        QuitarUnidad(primera);
        if (!otra->AnyadirUnidad(primera)) {
            // Back where it was: a soldier in no troop would be lost to every step.
            (void)AnyadirUnidad(primera);
            break;
        }
        movidas++;
    }
    otra->control.PonerFormacion(otra->formacion, false);
    // The mana moves with the soldiers that moved, at its share before the move.
    mana = manaAntes - movidas * manaPorUnidad;
    otra->mana = std::max(otra->mana + movidas * manaPorUnidad, 0);
}

bool CTropa::PuedeMoverse() const {
    if (EstaOcupada() && (flags & FLAG_TROPA_MOVER_OCUPADA) == 0) {
        return false;
    }
    if ((bloqueos & BLOQUEO_MOVIMIENTO) != 0) {
        return false;
    }
    // A machine without crew stays where it is.
    if (idMaquina != -1 && numUnidadesFormacion <= 1) {
        return false;
    }
    if (control.EstaTransformando()) {
        return false;
    }
    if (!control.EstaConstruyendo() && unidadesApartadas.DarNumElementos() > 0) {
        return false;
    }
    return control.AceptaOrdenes();
}

bool CTropa::EstaEncarado(const CEnte* ente) const {
    if (!ente) {
        return false;
    }
    const TVector2D hacia = ente->DarPosicion2D().Diferencia(DarPosicion2D());
    const float diferencia =
        Normalizar(Normalizar(std::atan2(hacia.z, hacia.x)) - Normalizar(DarAngulo()));
    return std::fabs(diferencia) < kSextoPi;
}

TVector2D CTropa::BuscarPuntoDetras() const {
    const TVector2D referencia = DarPosicion2D();
    const CMapaLogico* mapa = DarMapa();
    if (!mapa) {
        return referencia;
    }
    const CMuralla* muralla = movimiento ? movimiento->DarMuralla() : nullptr;
    TVector2D direccion = CrearVector2D(1.0f, 0.0f);
    for (int i = 1; i <= kIntentosPuntoDetras; i++) {
        // Each try turns by the heading once more: with heading 0 all of them look straight back.
        direccion = direccion.Rotar(DarAngulo());
        const TVector2D candidato =
            referencia.Diferencia(direccion.Escalar(static_cast<float>(i) + kDesplazamientoMaquina));
        TVector2D dentro = candidato;
        mapa->AjustarPunto(&dentro);
        if (dentro.x != candidato.x || dentro.z != candidato.z) {
            continue;
        }
        if (mapa->DarMurallaEnPunto(candidato, false) != muralla ||
            DarObstaculoEnPunto(candidato, 0.0f) || HayOtroObstaculoEn(candidato, nullptr, nullptr)) {
            continue;
        }
        if (EsPuntoTransitableTropa(candidato)) {
            return candidato;
        }
    }
    return referencia;
}

COcupacionTorreAsalto* CTropa::DarContenedorObjetivo() const {
    if (!TieneObjetivo() || idTropaObjetivo == -1 || !DarMundo()) {
        // A structure's occupancy joins here once structures carry troops.
        return nullptr;
    }
    CEnte* ente = DarMundo()->DarTablaEntes().BuscarHandle(idTropaObjetivo);
    const CTropa* objetivo = ente && ente->DarTipo() == TIPO_TROPA ? ente->ComoTropa() : nullptr;
    return objetivo ? objetivo->DarOcupacion() : nullptr;
}
