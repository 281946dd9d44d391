/*
 * Sends a familiar to a point, notes troops of other sides seen near it, and then has a flying one
 * go to the largest suitable of them. In step 0 BuscarTropas fills lTropasVistas once the point is
 * within vision, and arrival starts the spiral. In step 1 ElegirTropa picks from that list, or,
 * while it is empty, searches on until the flight state is 0 and then returns to the point. The
 * list holds handles, so a troop that has gone is found missing when MejorVista looks it up.
 */
#include "combat/actions/AccionFamiliarAPunto.h"

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/actions/ConsultasAccion.h"
#include "combat/actions/FabricaAcciones.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoVolador.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// The familiar is over the point within this (squared).
constexpr float kLlegada2 = 0.000001f;

// The familiar's position: a flyer's is its flying soldier's (one draw of the generator).
TVector2D PosicionFamiliar(CTropa* familiar) {
    if (!familiar->EsVoladora()) {
        return familiar->DarPosicion2D();
    }
    const CUnidad* unidad = familiar->DarUnidadAleatoria();
    return unidad ? unidad->DarPosicion2D() : familiar->DarPosicion2D();
}

// The brain's waits end; a flying familiar's soldier spirals at the radius.
void Dispersar(CTropa* familiar, int32_t radio) {
    if (CCerebroTropa* cerebro = familiar->DarCerebro()) {
        cerebro->PonerEsperaPausa(0);
    }
    if (!familiar->EsVoladora()) {
        return;
    }
    CUnidad* unidad = familiar->DarUnidadAleatoria();
    CMovimientoVolador* vuelo = unidad && unidad->EsVoladora() ? unidad->DarMovimientoVolador()
                                                               : nullptr;
    if (vuelo) {
        vuelo->Dispersar(radio);
    }
}

}  // namespace

CAccionFamiliarAPunto::~CAccionFamiliarAPunto() {
    CAccionFamiliarAPunto::End();
    lTropasVistas.Vaciar();
}

int CAccionFamiliarAPunto::Iniciar(CTropa* familiar, const TVector2D& punto, float radio) {
    End();
    const int resultado = IniciarEnTropa(familiar);
    if (resultado != 0) {
        return resultado;
    }
    TVector2D ajustado = punto;
    if (const CMapaLogico* mapa = familiar->DarMapa()) {
        mapa->AjustarPunto(&ajustado);
    }
    // Cleared here as well, since End leaves the list alone when the action was not started.
    lTropasVistas.Vaciar();
    vPunto = punto;
    fRadio = radio;
    nPaso = 0;
    nTipo = ACCION_FAMILIAR_A_PUNTO;
    (void)OrdenarMover(familiar, ajustado, IdMurallaEnPunto(familiar, ajustado));
    return 0;
}

void CAccionFamiliarAPunto::End() {
    if (bInicializada) {
        lTropasVistas.Vaciar();
    }
    CAccion::End();
}

bool CAccionFamiliarAPunto::Actualizar() {
    return Paso([this] {
        if (!pTropa) {
            return true;
        }
        // Read once at the top: for a flyer this draws from the generator, so moving it into a
        // branch would change the sequence of random numbers.
        const TVector2D aqui = PosicionFamiliar(pTropa);
        const float vision = static_cast<float>(pTropa->DarRadioVision());
        if (nPaso == 0) {
            const float d2 = DistanciaPlano2(aqui, vPunto);
            if (d2 < kLlegada2) {
                Dispersar(pTropa, static_cast<int32_t>(fRadio));
                nPaso = 1;
            } else if (d2 < vision * vision) {
                // With a vision of 10 the search starts when the squared distance to the point
                // drops below 100; it is centred on the familiar, not on the point.
                BuscarTropas(aqui, vision);
            }
            return false;
        }
        return pTropa->EsVoladora() && ElegirTropa();
    });
}

void CAccionFamiliarAPunto::BuscarTropas(const TVector2D& centro, float radio) {
    CMapaLogico* mapa = pTropa->DarMapa();
    if (!mapa) {
        return;
    }
    CListaEntes tropas;
    mapa->BuscarTropasEnRadio(centro, &tropas, radio);
    for (auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* otra = nodo->elemento ? nodo->elemento->ComoTropa() : nullptr;
        // The distance is measured again to the troop's own position, so one exactly at the radius
        // is left out.
        if (!otra || otra->EstaEnBosque() ||
            otra->DarCivilizacion() == pTropa->DarCivilizacion() ||
            DistanciaPlano2(otra->DarPosicion2D(), centro) >= radio * radio) {
            continue;
        }
        // The search repeats tick after tick, so a troop that stays in view would otherwise be
        // listed many times.
        if (!lTropasVistas.Buscar(otra->DarHandle())) {
            (void)lTropasVistas.Anyadir(otra->DarHandle());
        }
    }
}

bool CAccionFamiliarAPunto::ElegirTropa() {
    if (lTropasVistas.DarNumElementos() > 0) {
        CTropa* elegida = MejorVista();
        if (!elegida) {
            return false;
        }
        if (CComportamientoTropa* comportamiento = pTropa->DarComportamiento()) {
            comportamiento->Proteger(elegida->DarHandle());
        }
        (void)OrdenarMover(pTropa, elegida->DarPosicion2D(), IdMurallaMovimiento(elegida));
        return true;
    }
    const CUnidad* unidad = pTropa->DarUnidadAleatoria();
    const CMovimientoVolador* vuelo = unidad ? unidad->DarMovimientoVolador() : nullptr;
    // A state other than 0 keeps the search going around the flying soldier; at 0, or with no
    // flight at all, the familiar is sent back to the point and the action ends.
    if (vuelo && vuelo->DarEstado() != 0) {
        BuscarTropas(unidad->DarPosicion2D(), static_cast<float>(pTropa->DarRadioVision()));
        return false;
    }
    (void)OrdenarMover(pTropa, vPunto, IdMurallaMovimiento(pTropa));
    return true;
}

CTropa* CAccionFamiliarAPunto::MejorVista() const {
    CTropa* elegida = nullptr;
    for (auto* nodo = lTropasVistas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* otra = BuscarTropaPorId(pTropa, nodo->elemento);
        if (!otra || otra->AtacaADistancia()) {
            continue;
        }
        // A later troop must be strictly larger, so a tie goes to the earlier one in the list:
        // with 12, 20 and 20 soldiers the second wins. Ranged troops were already passed over
        // above.
        if (!elegida ||
            otra->DarUnidades().DarNumElementos() > elegida->DarUnidades().DarNumElementos()) {
            elegida = otra;
        }
    }
    return elegida;
}

int CAccionFamiliarAPunto::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampoPunto(a, resultado, &vPunto);
        SerializarCampo32(a, resultado, &fRadio);
        // After a failed field the archive's position cannot be relied on, so the list is not
        // attempted.
        if (*resultado == 0) {
            *resultado = SerializarVistas(a);
        }
    });
}

int CAccionFamiliarAPunto::SerializarVistas(CArchivo* archivo) {
    int32_t cuenta = lTropasVistas.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = lTropasVistas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (archivo->SerializarEntero32(&nodo->elemento) != 0) {
                return 1;
            }
        }
        return 0;
    }
    // The count comes from the archive, so it is checked before the list is emptied and the loop
    // relies on it.
    if (!CuentaLegible(archivo, cuenta, sizeof(int32_t))) {
        return 1;
    }
    lTropasVistas.Vaciar();
    for (int32_t i = 0; i < cuenta; i++) {
        int32_t id = -1;
        // Fails on a read error or when the list cannot take the id; the ids read so far stay in
        // the list.
        if (archivo->SerializarEntero32(&id) != 0 || !lTropasVistas.Anyadir(id)) {
            return 1;
        }
    }
    return 0;
}

int32_t CAccionFamiliarAPunto::DarTipo() const { return ACCION_FAMILIAR_A_PUNTO; }
