// Soldiers passing from one troop to another (splits, merges, a crew manning a machine, specials
// taken out), whether the troop may move, which way it faces and where behind it a soldier taken
// out can stand.
#include <algorithm>
#include <cmath>

#include "base/Geometria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/ReceptorTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

constexpr float kSextoPi = kPi / 6.0f;
constexpr int kIntentosPuntoDetras = 9;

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
        if (!PasarUnidad(primera, otra)) {
            break;
        }
        movidas++;
    }
    otra->control.PonerFormacion(otra->formacion, false);
    // The mana moves with the soldiers that moved, at its share before the move.
    mana = manaAntes - movidas * manaPorUnidad;
    otra->mana = std::max(otra->mana + movidas * manaPorUnidad, 0);
}

bool CTropa::PasarUnidad(CUnidad* unidad, CTropa* otra) {
    QuitarUnidad(unidad);
    if (otra->AnyadirUnidad(unidad)) {
        return true;
    }
    // Back where it was: a soldier in no troop would be lost to every step.
    (void)AnyadirUnidad(unidad);
    return false;
}

void CTropa::AbsorberTropas(CLista<CTropa*>* tropasAbsorbidas) {
    int32_t manaAbsorbido = 0;
    while (CLista<CTropa*>::TNodo* nodo = tropasAbsorbidas->DarCabeza()) {
        CTropa* otra = nodo->elemento;
        tropasAbsorbidas->QuitarNodo(nodo);
        if (!otra || otra == this) {
            continue;
        }
        // Its mana as it was: a troop losing its soldiers loses the mana they could hold.
        manaAbsorbido += otra->mana;
        while (CUnidad* unidad = otra->DarUnidad(0)) {
            if (!otra->PasarUnidad(unidad, this)) {
                break;
            }
        }
        control.PonerFormacion(formacion, false);
        // A soldier that could not join stays with its troop, which then stays too.
        if (otra->unidades.DarNumElementos() == 0 && DarMundo()) {
            DarMundo()->DestruirTropa(otra);
        }
    }
    mana += manaAbsorbido;
}

bool CTropa::Tripular(CTropa* maquina) {
    if (!maquina || maquina == this || !maquina->tipo) {
        return false;
    }
    bool resultado = true;
    CUnidad* especial = maquina->DarUnidadEspecial(maquina->tipo->tipoEspecial);
    if (especial && especial->EsMaquina()) {
        resultado = TripularMaquina(maquina);
    } else {
        TomarEspecialDe(maquina, especial);
    }
    if (maquina->idMaquina != -1) {
        RepartirManaTripulacion(maquina);
    }
    return resultado;
}

bool CTropa::TripularMaquina(CTropa* maquina) {
    const CDefFormacion* suya = maquina->formacion;
    const int32_t minimo = suya ? suya->minimoUnidades : 0;
    const bool ajena = maquina->civilizacion != civilizacion;
    if (numUnidadesFormacion > minimo && ajena && civilizacion &&
        !civilizacion->CabenPCT(1, tipo)) {
        return false;
    }
    CUnidad* medico = DarUnidadEspecial(UNIDAD_MEDICO);
    if (medico) {
        QuitarUnidad(medico);
    }
    // The crew boards first of the list, special soldiers staying behind.
    for (int32_t movidas = 0; movidas < minimo - 1;) {
        CUnidad* siguiente = nullptr;
        for (auto* nodo = unidades.DarCabeza(); nodo && !siguiente; nodo = nodo->siguiente) {
            siguiente = nodo->elemento->EsEspecial() ? nullptr : nodo->elemento;
        }
        if (!siguiente || !PasarUnidad(siguiente, maquina)) {
            break;
        }
        movidas++;
    }
    maquina->tipoTripulacion = tipo;
    if (medico && !maquina->AnyadirUnidad(medico)) {
        (void)AnyadirUnidad(medico);
    }
    if (EstaSeleccionada()) {
        PonerSeleccionada(false);
        maquina->PonerSeleccionada(true);
    }
    maquina->CambiarFormacion(maquina->formacion);
    const bool caben = formacion && numUnidadesFormacion >= formacion->minimoUnidades;
    CambiarFormacion(caben ? formacion : tipo->formacionEstandar);
    CCivilizacion* antigua = maquina->civilizacion;
    if (ajena && antigua && civilizacion) {
        antigua->QuitarTropa(maquina);
        if (!civilizacion->AnyadirTropa(maquina)) {
            // Out of memory: the machine stays with its side rather than with none.
            (void)antigua->AnyadirTropa(maquina);
            return false;
        }
    }
    // Whoever keeps track of the crew keeps the machine too.
    if (receptor) {
        const int32_t ids[2] = {DarHandle(), maquina->DarHandle()};
        receptor->TropasDerivadas(ids[0], 2, ids);
    }
    return true;
}

void CTropa::TomarEspecialDe(CTropa* maquina, CUnidad* especial) {
    const int32_t manaGuardado = maquina->mana;
    if (especial) {
        maquina->QuitarUnidad(especial);
        if (!AnyadirUnidad(especial)) {
            (void)maquina->AnyadirUnidad(especial);
        }
    }
    mana += manaGuardado;
    if (maquina->EstaSeleccionada() && !EstaSeleccionada()) {
        maquina->PonerSeleccionada(false);
        PonerSeleccionada(true);
    }
    CambiarFormacion(formacion);
}

void CTropa::RepartirManaTripulacion(CTropa* maquina) const {
    const int32_t cuenta = unidades.DarNumElementos();
    const double maximo = tipo ? static_cast<double>(tipo->manaMaximo) : 0.0;
    // A crew troop left without soldiers gives the machine no mana.
    if (cuenta == 0 || maximo == 0.0) {
        maquina->mana = 0;
        return;
    }
    const int32_t porcentaje = static_cast<int32_t>(mana * 100.0 / (maximo * cuenta));
    const int32_t tripulantes = maquina->unidades.DarNumElementos() - 1;
    maquina->mana = std::max(static_cast<int32_t>(tripulantes * maximo * porcentaje * 0.01), 0);
}

void CTropa::SacarEspeciales() {
    const CUnidad* centurion = DarUnidadEspecial(UNIDAD_CENTURION);
    if (centurion && centurion->DarVida() > 0) {
        (void)control.SacarEspecial(centurion->DarHandle());
    }
    for (int32_t clase : {UNIDAD_MEDICO, UNIDAD_MAQUINA}) {
        if (const CUnidad* especial = DarUnidadEspecial(clase)) {
            (void)control.SacarEspecial(especial->DarHandle());
        }
    }
}

bool CTropa::PuedeMoverse() const {
    if (EstaOcupada() && (flags & FLAG_TROPA_MOVER_OCUPADA) == 0) {
        return false;
    }
    if ((bloqueos & BLOQUEO_MOVIMIENTO) != 0) {
        return false;
    }
    // A machine without crew stays where it is.
    if (EsMaquinaSinTripulacion()) {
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
        const float distancia = static_cast<float>(i) + DarDesplazamientoMaquina();
        const TVector2D candidato = referencia.Diferencia(direccion.Escalar(distancia));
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

COcupacion* CTropa::DarContenedorObjetivo() const {
    if (!TieneObjetivo() || !DarMundo()) {
        return nullptr;
    }
    CTablaEntes& tabla = DarMundo()->DarTablaEntes();
    if (idTropaObjetivo != -1) {
        CEnte* ente = tabla.BuscarHandle(idTropaObjetivo);
        const CTropa* objetivo = ente && ente->DarTipo() == TIPO_TROPA ? ente->ComoTropa() : nullptr;
        return objetivo ? objetivo->DarOcupacion() : nullptr;
    }
    CEnte* ente = tabla.BuscarHandle(idEstructuraObjetivo);
    const CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    return estructura ? estructura->DarOcupacion() : nullptr;
}

bool CTropa::EsPasajeroActual() const {
    const COcupacion* contenedor = DarContenedorObjetivo();
    return contenedor && contenedor->DarIdSaliendo() == DarHandle();
}
