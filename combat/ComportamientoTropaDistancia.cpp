/*
 * Steers a shooting troop against its target along one of two paths: in the open it approaches,
 * while from inside a carrier it only works out whether it can reach. The reach flag kept in the
 * behaviour's flags then decides whether the blow is struck. The target's own carrier is dealt
 * with after that, and a soldier's search for a rival goes to shared helpers, with the proportion
 * from ProporcionRivalDistancia.
 */
#include "combat/ComportamientoTropaDistancia.h"

#include "combat/ComportamientoTropaTipos.h"
#include "defs/DefArma.h"
#include "structures/Ocupacion.h"
#include "troops/Tropa.h"

namespace {

// What a troop inside a carrier holds when its target is out of reach: no range, no damage.
TDefArma ArmaVacia() {
    TDefArma vacia;
    vacia.tipoDanyo = DANYO_FINAL;
    vacia.tipologiaDanyo = 0;
    vacia.coefAreaB = 1.0f;
    return vacia;
}

}  // namespace

int CComportamientoTropaDistancia::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarComportamientoTropaTipo(this, archivo, contexto);
}

void CComportamientoTropaDistancia::AtacarTropa(CTropa* objetivo) {
    CTropa* tropa = DarTropa();
    TDefArma arma;
    tropa->DarArma(&arma);
    const COcupacion* propio = tropa->DarContenedorObjetivo();
    if (propio) {
        ApuntarDesdeContenedor(objetivo, &arma);
    } else {
        AproximarATropa(objetivo);
    }
    if ((DarFlags() & FLAG_COMPORTAMIENTO_AL_ALCANCE) != 0 &&
        (DarFlags() & FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO) == 0 && !tropa->EsPasajeroActual()) {
        GolpearObjetivo();
    }
    AtacarContenedorDe(objetivo, propio);
    // By now arma may be the carrier's weapon or the empty one, as ApuntarDesdeContenedor left it.
    // A troop in a carrier is not sent closer, so a target out of reach is dropped unless that
    // weapon has the container flag.
    if (EstaEnCombate() && propio && !EstaAlAlcance(objetivo, &arma) &&
        (arma.flags & FLAG_ARMA_CONTENEDOR) == 0) {
        DejarDeAtacar(false);
    }
}

void CComportamientoTropaDistancia::ApuntarDesdeContenedor(CTropa* objetivo, TDefArma* arma) {
    const CTropa* tropa = DarTropa();
    bool alcanza = EstaAlAlcance(objetivo, arma);
    if (!alcanza) {
        tropa->DarArmaContenedor(arma);
        const float d2 =
            objetivo->DarPosicion2D().Diferencia(tropa->DarPosicion2D()).ModuloCuadrado();
        // Both sides are squares: with a range of 10, an offset of (6, 8) gives 100 against 100
        // and still reaches.
        alcanza = d2 <= arma->rangoMax * arma->rangoMax;
    }
    if (alcanza) {
        PonerFlags((DarFlags() | FLAG_COMPORTAMIENTO_AL_ALCANCE) &
                   ~FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO);
    } else {
        PonerFlags(DarFlags() & ~FLAG_COMPORTAMIENTO_AL_ALCANCE);
        *arma = ArmaVacia();
    }
}

void CComportamientoTropaDistancia::AtacarContenedorDe(const CTropa* objetivo,
                                                       const COcupacion* propio) {
    const COcupacion* suyo = objetivo->DarContenedorObjetivo();
    // Nothing to do when the target is in the open, shares this troop's carrier or is the one now
    // leaving its own.
    if (!suyo || suyo == propio || suyo->DarIdSaliendo() == objetivo->DarHandle()) {
        return;
    }
    if (suyo->EsEnemigaDe(DarTropa()->DarCivilizacion())) {
        Atacar(suyo->DarIdContenedor(), false);
    } else {
        DejarDeAtacar(propio == nullptr);
    }
}

void CComportamientoTropaDistancia::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                       int32_t /*valor*/, bool soloExterior,
                                                       CUnidad** rival, float* distancia2) {
    BuscarRivalMenosAtacadoEnTropa(*this, unidad, idTropa, soloExterior,
                                   ProporcionRivalDistancia(*this), rival, distancia2);
}

void CComportamientoTropaDistancia::BuscarRival(CUnidad* unidad, int32_t /*valor*/,
                                                bool soloExterior, CUnidad** rival,
                                                float* distancia2) {
    BuscarRivalMenosAtacado(*this, unidad, soloExterior, ProporcionRivalDistancia(*this), rival,
                            distancia2);
}
