/*
 * Sends a troop towards a point and stops it once the point lies within its protection radius.
 * Both ways of starting meet in Iniciar, which stores the point and radius that each update
 * compares with the troop's position. On arrival the troop halts, and so does the troop of its
 * familiar if that one walks.
 */
#include "combat/actions/AccionAtacarProtegiendo.h"

#include "base/Geometria.h"
#include "combat/actions/ConsultasAccion.h"
#include "combat/actions/FabricaAcciones.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

int CAccionAtacarProtegiendo::Iniciar(CTropa* tropa, const TVector2D& punto) {
    End();
    const int resultado = IniciarEnTropa(tropa);
    if (resultado != 0) {
        return resultado;
    }
    // The wall id at the point goes to both the reachability test and the move order, so the two
    // judge the same destination.
    const int32_t idMuralla = IdMurallaEnPunto(tropa, punto);
    if (!tropa->PuedeIrA(punto, 0, idMuralla)) {
        return 1;
    }
    vPunto = punto;
    fRadio = tropa->DarRadioProteccion();
    nPaso = 0;
    (void)OrdenarMover(tropa, punto, idMuralla);
    nTipo = ACCION_ATACAR_PROTEGIENDO;
    return 0;
}

int CAccionAtacarProtegiendo::IniciarContraEstructura(CTropa* tropa,
                                                      const CEstructura* estructura) {
    if (!estructura) {
        return 1;
    }
    TVector2D punto;
    int idMuralla = -1;
    estructura->DarPosicion(tropa, &punto, &idMuralla);
    return Iniciar(tropa, punto);
}

bool CAccionAtacarProtegiendo::HaTerminado() const {
    // The comparison is strict and uses squares: with radius 5, a distance of 4 finishes (25 >
    // 16), but exactly 5 does not.
    return pTropa && fRadio * fRadio > DistanciaPlano2(pTropa->DarPosicion2D(), vPunto);
}

bool CAccionAtacarProtegiendo::Actualizar() {
    return Paso([this] {
        if (nPaso != 0 || !HaTerminado()) {
            return false;
        }
        pTropa->DarControl().Parar();
        const CUnidad* familiar = pTropa->DarFamiliar();
        // The familiar may be absent, may fly or may have no troop; only a walking one with a
        // troop gets the halt.
        if (familiar && !familiar->EsVoladora() && familiar->DarTropa()) {
            familiar->DarTropa()->DarControl().Parar();
        }
        return true;
    });
}

int CAccionAtacarProtegiendo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampoPunto(a, resultado, &vPunto);
        SerializarCampo32(a, resultado, &fRadio);
    });
}

int32_t CAccionAtacarProtegiendo::DarTipo() const { return ACCION_ATACAR_PROTEGIENDO; }
